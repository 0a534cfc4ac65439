/*
 * Draws a progress value as a rounded track with a rounded fill over it, and redraws only a strip
 * when the value moves. trackRectIn() and fillRectIn() hold the geometry for both drawing and
 * invalidation, so both work out the fill's end in the same way. setProgress() stores the clamped
 * value and passes the old and new ones to invalidateChangedPart(), while a change of style
 * redraws the whole view.
 */
#include "platform/ui/controls/ProgressView.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/ControlDrawing.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// How much lighter than the accent the top of the fill is.
constexpr float kFillTopLightening = 0.35f;
// A point of slack around a changed part, for the antialiased edge of the fill's end.
constexpr float kEdgeSlack = 1;

float clampedProgress(float progress)
{
    // NaN has to be caught first, because the comparisons inside std::clamp are all false for it
    // and would not bring it into range.
    return std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
}

} // namespace

// The width starts at 0 and sizeThatFits() keeps the present width, so nothing is drawn until the
// caller sets a frame with a width.
ProgressView::ProgressView(ProgressViewStyle style) : View(Rect{{0, 0}, {0, barHeight}}), style_(style) {}

void ProgressView::setProgressViewStyle(ProgressViewStyle style)
{
    if (style == style_)
        return;
    style_ = style;
    setNeedsDisplay();
}

void ProgressView::setProgress(float progress)
{
    progress = clampedProgress(progress);
    if (progress == progress_)
        return;
    const float old = progress_;
    progress_ = progress;
    invalidateChangedPart(old, progress);
}

Size ProgressView::sizeThatFits(Size) const
{
    return {bounds().width(), barHeight};
}

Rect ProgressView::trackRectIn(Rect box)
{
    const float height = std::min(barHeight, box.height());
    // The top lands on a whole point: in a box 20 high starting at 0, 10 - 4.5 = 5.5 becomes 6.
    return {{box.minX(), std::round(box.midY() - height / 2)}, {box.width(), height}};
}

Rect ProgressView::fillRectIn(Rect track, float progress)
{
    if (progress <= 0 || track.isEmpty())
        return {track.origin, {0, track.height()}};
    // In a track 100 wide and 9 high, 0.5 gives 50, but 0.02 gives 9 instead of 2, which leaves
    // room for both round ends. The outer min keeps the fill inside a track narrower than it is
    // high.
    const float width = std::min(track.width(), std::max(track.height(), track.width() * progress));
    return {track.origin, {width, track.height()}};
}

// Between the two ends of the fill, with the rounded end's width before them: nothing else of
// the bar differs.
void ProgressView::invalidateChangedPart(float oldProgress, float newProgress)
{
    Window* window = this->window();
    // progress_ is already stored, so a later draw shows it without any invalidation now.
    if (!window)
        return;
    const Rect track = trackRectIn(bounds());
    const float oldEnd = fillRectIn(track, oldProgress).maxX();
    const float newEnd = fillRectIn(track, newProgress).maxX();
    const float capWidth = track.height() / 2;
    // From 0.5 to 0.6 in a track 100 wide and 9 high, the strip runs from 50 - 4.5 - 1 = 44.5 to
    // 60 + 1 = 61.
    const float left = std::max(bounds().minX(), std::min(oldEnd, newEnd) - capWidth - kEdgeSlack);
    const float right = std::min(bounds().maxX(), std::max(oldEnd, newEnd) + kEdgeSlack);
    // Clamping to the bounds leaves nothing when the view has no width.
    if (right <= left)
        return;
    const Rect changed{{left, bounds().minY()}, {right - left, bounds().height()}};
    window->invalidateRect(transformToWindow(true).apply(changed));
}

void ProgressView::draw(GraphicsContext& context)
{
    const Rect track = trackRectIn(presentation().bounds);
    if (track.isEmpty())
        return;
    drawTrack(context, track);
    const Rect fill = fillRectIn(track, progress_);
    if (!fill.isEmpty())
        drawFill(context, fill);
}

// Darker at the top, as if sunk into the surface.
void ProgressView::drawTrack(GraphicsContext& context, Rect track) const
{
    const float radius = track.height() / 2;
    if (style_ == ProgressViewStyle::Bar) {
        fillRoundedRectWithBorder(context, track, radius, palette::barShadow,
                                  LinearGradient::vertical(track, palette::barBottom, palette::barHighlight));
        return;
    }
    fillRoundedRectWithBorder(context, track, radius, palette::cellBorder,
                              LinearGradient::vertical(track, palette::selectionGray, palette::groupedBackground));
}

void ProgressView::drawFill(GraphicsContext& context, Rect fill) const
{
    const Color top = blendedColor(palette::accent, Color::white(), kFillTopLightening);
    LinearGradient gradient = LinearGradient::vertical(fill, top, palette::accentPressed);
    // Goes in straight after the first stop, so that the colours run from light through accent to
    // pressed, top to bottom.
    gradient.stops.insert(gradient.stops.begin() + 1, {0.5f, palette::accent});
    fillRoundedRectWithBorder(context, fill, fill.height() / 2, palette::accentPressed, gradient);
}

} // namespace ui
