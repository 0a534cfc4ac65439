/*
 * Draws a ring of spokes that fade behind a leading one, and turns it by moving the lead one spoke
 * per step. The ticker runs only while the indicator is animating, is in a window and has no
 * hidden view from itself upwards. That condition is checked again on starting, stopping, changing
 * window, stepping and drawing, so the ticker can stop when the indicator is out of sight and
 * start again when it is next drawn.
 */
#include "platform/ui/controls/ActivityIndicatorView.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Transform.h"
#include "platform/ui/controls/ControlDrawing.h"

#include <algorithm>
#include <numbers>

namespace ui {

namespace {

constexpr Color kGraySpoke{0.45f, 0.45f, 0.47f, 1};
// Spoke proportions, as parts of the indicator's side.
constexpr float kInnerRadius = 0.24f;
constexpr float kSpokeWidth = 0.095f;
// The spoke furthest behind the leading one keeps this much of its colour.
constexpr float kFaintestAlpha = 0.18f;

// The leading spoke, 0 steps behind, gets 1; the last, spokeCount - 1 behind, gets 1 - 0.82 =
// 0.18, with even steps between.
float spokeAlpha(int stepsBehind)
{
    const float fade = float(stepsBehind) / float(ActivityIndicatorView::spokeCount - 1);
    return 1 - fade * (1 - kFaintestAlpha);
}

} // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style)
    : View(Rect{{0, 0}, naturalSizeFor(style)}), style_(style)
{
    // Touches are not taken by the indicator, and it stays hidden until it is started.
    setUserInteractionEnabled(false);
    setHidden(true);
}

ActivityIndicatorView::~ActivityIndicatorView() = default;

Size ActivityIndicatorView::naturalSizeFor(ActivityIndicatorViewStyle style)
{
    const float side = style == ActivityIndicatorViewStyle::WhiteLarge ? largeSide : smallSide;
    return {side, side};
}

void ActivityIndicatorView::setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style)
{
    if (style == style_)
        return;
    // The frame is left as it is: spokes scale with the bounds, and only sizeThatFits reports the
    // new style's size.
    style_ = style;
    setNeedsDisplay();
}

void ActivityIndicatorView::startAnimating()
{
    if (animating_)
        return;
    animating_ = true;
    // Shown before the ticker is updated, because a hidden indicator is refused there.
    setHidden(false);
    updateTurning();
}

void ActivityIndicatorView::stopAnimating()
{
    if (!animating_)
        return;
    animating_ = false;
    updateTurning();
    if (hidesWhenStopped_)
        setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    if (hides == hidesWhenStopped_)
        return;
    hidesWhenStopped_ = hides;
    // Applied at once only when stopped; a running indicator stays visible and the setting is read
    // when it stops.
    if (!animating_)
        setHidden(hides);
}

Size ActivityIndicatorView::sizeThatFits(Size) const
{
    return naturalSizeFor(style_);
}

void ActivityIndicatorView::didMoveToWindow()
{
    updateTurning();
}

bool ActivityIndicatorView::shouldTurn() const
{
    if (!animating_ || !window())
        return false;
    // A hidden view further up hides this one too, though its own flag stays false.
    for (const View* view = this; view; view = view->superview()) {
        if (view->isHidden())
            return false;
    }
    return true;
}

void ActivityIndicatorView::updateTurning()
{
    ticker_.setRunning(shouldTurn());
}

void ActivityIndicatorView::step()
{
    // A view above may have been hidden since the last step; the ticker is then stopped and the
    // lead stays where it was.
    if (!shouldTurn()) {
        updateTurning();
        return;
    }
    leadingSpoke_ = (leadingSpoke_ + 1) % spokeCount;
    setNeedsDisplay();
}

void ActivityIndicatorView::draw(GraphicsContext& context)
{
    // Being drawn is being shown: an indicator that stopped turning while hidden turns again.
    updateTurning();
    const Rect box = presentation().bounds;
    // The shorter side sets the size, so the ring fits a box that is not square.
    const float side = std::min(box.width(), box.height());
    if (side <= 0)
        return;
    context.save();
    context.translate(box.midX(), box.midY());
    for (int index = 0; index < spokeCount; ++index)
        drawSpoke(context, index, side);
    context.restore();
}

// The spoke at its place around the centre (the context's origin), pointing outwards.
void ActivityIndicatorView::drawSpoke(GraphicsContext& context, int index, float side) const
{
    // Adding spokeCount keeps the value from going negative: with the lead at 0, spoke 1 is
    // spokeCount - 1 steps behind and so the faintest, being the next to lead.
    const int stepsBehind = (leadingSpoke_ - index + spokeCount) % spokeCount;
    const Color colour = style_ == ActivityIndicatorViewStyle::Gray ? kGraySpoke : palette::panelText;
    const float outer = side / 2;
    const float inner = side * kInnerRadius;
    const float width = side * kSpokeWidth;
    // Spoke 0 points straight up, and each next one is turned by an equal share of the full
    // circle.
    const float angle = 2 * std::numbers::pi_v<float> * float(index) / float(spokeCount);
    context.save();
    context.concat(Transform::rotation(angle));
    // For a side of 20 the spoke runs from y -10 to -4.8 and is 1.9 wide, with ends rounded by
    // half its width.
    context.fillPath(Path::roundedRect({{-width / 2, -outer}, {width, outer - inner}}, width / 2),
                     withAlpha(colour, spokeAlpha(stepsBehind)));
    context.restore();
}

} // namespace ui
