/*
 * Draws a row of equal segments and turns a touch into the choice of one. titles_ and titleLabels_
 * run in parallel, and inserting or removing a segment keeps them, the selected and pressed
 * indices and the frame in step. One touch is followed at a time: touchesBegan() adopts it,
 * touchesMoved() shifts the pressed segment, and touchesEnded() clears the press and hands the
 * segment to chooseSegment(), which sends the value-changed event. draw() paints the background,
 * the segment fills and then the dividers; the titles are label subviews.
 */
#include "platform/ui/controls/SegmentedControl.h"

#include "platform/ui/Font.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/TextMeasurement.h"
#include "platform/ui/controls/ControlDrawing.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Room between a title and its segment's edges when the control is narrower than natural.
constexpr float kTitleInset = 6;
// How much darker than the accent the selected segment of a bar is at its top and bottom.
constexpr float kSelectedBarTopDarkening = 0.55f;
constexpr float kSelectedBarBottomDarkening = 0.2f;
// The shadow along the top of a selected bar segment that makes it look pressed in.
constexpr float kInsetShadowAlpha = 0.6f;
constexpr float kInsetShadowSoftAlpha = 0.25f;
// A disabled control shows through at this much.
constexpr float kDisabledAlpha = 0.45f;

// Shared by measuring and by the labels, so that the natural width is worked out in the font the
// titles are shown in.
Font titleFont()
{
    return Font::boldSystemFontOfSize(13);
}

bool isBar(SegmentedControlStyle style)
{
    return style == SegmentedControlStyle::Bar;
}

// Compares addresses only and does not read the touch itself.
bool contains(const TouchSet& touches, const Touch* touch)
{
    return std::find(touches.begin(), touches.end(), touch) != touches.end();
}

// Where segment index begins (count: the box's right edge); the segments share the box equally.
float segmentEdge(Rect box, int index, int count)
{
    // The last edge is maxX() itself, so that rounding in the division leaves no sliver at the
    // right. A box 90 wide with three segments has its edges at 0, 30, 60 and 90.
    return index >= count ? box.maxX() : box.minX() + box.width() * float(index) / float(count);
}

Rect segmentRectIn(Rect box, int index, int count)
{
    const float left = segmentEdge(box, index, count);
    // The width is the distance to the next segment's edge, so neighbours share exactly the same
    // edge.
    return {{left, box.minY()}, {segmentEdge(box, index + 1, count) - left, box.height()}};
}

// The same segment with both edges on device pixels, so that neighbouring fills and the divider
// between them meet without a blended column.
Rect snappedSegmentRectIn(const GraphicsContext& context, Rect box, int index, int count)
{
    const float left = snappedToDevicePixelX(context, segmentEdge(box, index, count));
    const float right = snappedToDevicePixelX(context, segmentEdge(box, index + 1, count));
    return {{left, box.minY()}, {right - left, box.height()}};
}

// Whole points, so that the titles' glyphs start on device pixels at every scale.
Rect roundedToPoints(Rect rect)
{
    const float left = std::round(rect.minX());
    const float top = std::round(rect.minY());
    // Rounds the edges and not the width: 33.4 to 66.6 becomes 33 to 67, a width of 34.
    return {{left, top}, {std::round(rect.maxX()) - left, std::round(rect.maxY()) - top}};
}

} // namespace

SegmentedControl::SegmentedControl(std::vector<std::string> items) : titles_(std::move(items))
{
    for (const auto& title : titles_) {
        titleLabels_.push_back(makeTitleLabel(title));
        addSubview(titleLabels_.back());
    }
    updateTitleColours();
    setFrame({{0, 0}, naturalSize()});
    // Needs the frame set just above, because the title positions are worked out from the present
    // bounds.
    placeTitles();
}

void SegmentedControl::setSegmentedControlStyle(SegmentedControlStyle style)
{
    if (style == style_)
        return;
    // Must be taken before style_ changes, as the style decides the natural height that
    // followNaturalSize() compares with.
    const Size before = naturalSize();
    style_ = style;
    updateTitleColours();
    followNaturalSize(before);
    setNeedsDisplay();
}

std::string SegmentedControl::titleForSegmentAtIndex(int index) const
{
    if (index < 0 || index >= numberOfSegments())
        return {};
    return titles_[std::size_t(index)];
}

void SegmentedControl::setTitle(std::string title, int index)
{
    // The range test comes first, so that titles_ is not indexed with a bad index; an unchanged
    // title costs no new measuring.
    if (index < 0 || index >= numberOfSegments() || titles_[std::size_t(index)] == title)
        return;
    const Size before = naturalSize();
    titles_[std::size_t(index)] = title;
    titleLabels_[std::size_t(index)]->setText(std::move(title));
    followNaturalSize(before);
}

void SegmentedControl::insertSegment(std::string title, int index)
{
    const Size before = naturalSize();
    // An index beyond either end is clamped: with three segments, -5 inserts at 0 and 99 at 3.
    const int at = std::clamp(index, 0, numberOfSegments());
    titles_.insert(titles_.begin() + at, title);
    titleLabels_.insert(titleLabels_.begin() + at, makeTitleLabel(std::move(title)));
    addSubview(titleLabels_[std::size_t(at)]);
    // Keeps the selection on the same segment: if 1 is selected, an insertion at 0 or 1 moves it
    // to 2, and one at 2 leaves it.
    if (selectedIndex_ >= at)
        ++selectedIndex_;
    if (pressedIndex_ >= at)
        ++pressedIndex_;
    updateTitleColours();
    followNaturalSize(before);
    // Needed even if the frame stays as it is, since the same width is now shared by more
    // segments.
    placeTitles();
    setNeedsDisplay();
}

void SegmentedControl::removeSegment(int index)
{
    if (index < 0 || index >= numberOfSegments())
        return;
    const Size before = naturalSize();
    titles_.erase(titles_.begin() + index);
    // The label leaves the view before its entry is erased; after that, index would name the
    // following label.
    titleLabels_[std::size_t(index)]->removeFromSuperview();
    titleLabels_.erase(titleLabels_.begin() + index);
    // Removing segment 1 turns an index of 1 into noSegment and an index of 3 into 2, while 0
    // stays.
    auto shiftPast = [index](int& segment) {
        if (segment == index)
            segment = noSegment;
        else if (segment > index)
            --segment;
    };
    // A selection lost in this way sends no value-changed event.
    shiftPast(selectedIndex_);
    shiftPast(pressedIndex_);
    updateTitleColours();
    followNaturalSize(before);
    placeTitles();
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments()
{
    // Going from the end means that no remaining segment has to shift.
    while (numberOfSegments() > 0)
        removeSegment(numberOfSegments() - 1);
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    // noSegment is accepted and clears the selection, while an index out of range is ignored, not
    // clamped. Unlike a choice made by touch, this sends no event.
    if (index == selectedIndex_ || index < noSegment || index >= numberOfSegments())
        return;
    selectedIndex_ = index;
    updateTitleColours();
    setNeedsDisplay();
}

void SegmentedControl::setMomentary(bool momentary)
{
    if (momentary == momentary_)
        return;
    // selectedIndex_ is kept: showsSelection() merely hides it while the control is momentary, so
    // it shows again when momentary is turned off.
    momentary_ = momentary;
    updateTitleColours();
    setNeedsDisplay();
}

int SegmentedControl::segmentAtPoint(Point point) const
{
    const Rect box = bounds();
    if (numberOfSegments() == 0 || !box.contains(point))
        return noSegment;
    // In a control 300 wide with three segments, x = 150 gives 150 / 300 * 3 = 1.5, which is
    // segment 1.
    const int index = int(std::floor((point.x - box.minX()) / box.width() * float(numberOfSegments())));
    // Close to the right edge, rounding can give the count itself, one past the last segment.
    return std::clamp(index, 0, numberOfSegments() - 1);
}

Rect SegmentedControl::rectForSegment(int index) const
{
    if (index < 0 || index >= numberOfSegments())
        return {};
    return segmentRectIn(bounds(), index, numberOfSegments());
}

Size SegmentedControl::sizeThatFits(Size) const
{
    return naturalSize();
}

Size SegmentedControl::naturalSize() const
{
    return {naturalSegmentWidth() * float(numberOfSegments()), isBar(style_) ? barHeight : plainHeight};
}

float SegmentedControl::naturalSegmentWidth() const
{
    float widest = 0;
    for (const auto& title : titles_)
        widest = std::max(widest, sizeOfText(title, titleFont()).width);
    // The segments are equal, so the widest title sets the width for all of them; the minimum
    // applies to short titles.
    return std::max(minimumSegmentWidth, widest + segmentPadding);
}

// Resizes the control only if its size still equals the natural size from before the change, so a
// size chosen by the caller is left alone. The caller must therefore measure before touching the
// titles or the style. The origin stays, so the right and bottom edges move.
void SegmentedControl::followNaturalSize(Size naturalSizeBefore)
{
    if (bounds().size != naturalSizeBefore)
        return;
    setFrame({frame().origin, naturalSize()});
}

bool SegmentedControl::showsSelection(int index) const
{
    // With nothing selected, selectedIndex_ is noSegment too, so without the middle test noSegment
    // would count as selected.
    return !momentary_ && index != noSegment && index == selectedIndex_;
}

std::shared_ptr<Label> SegmentedControl::makeTitleLabel(std::string title) const
{
    auto label = std::make_shared<Label>();
    label->setText(std::move(title));
    label->setFont(titleFont());
    label->setTextAlignment(TextAlignment::Center);
    label->setLineBreakMode(LineBreakMode::TailTruncation);
    return label;
}

void SegmentedControl::placeTitles()
{
    for (int index = 0; index < numberOfSegments(); ++index) {
        const Rect segment = rectForSegment(index);
        // In a segment narrower than twice the inset, half its width is used, so that the left and
        // right edges do not cross.
        const float inset = std::min(kTitleInset, segment.width() / 2);
        titleLabels_[std::size_t(index)]->setFrame(roundedToPoints(segment.insetBy(inset, 0)));
    }
}

// On a bar every title is white; on the light styles only the selected one, over the accent.
// Titles of a disabled control are dimmed as much as its drawing.
void SegmentedControl::updateTitleColours()
{
    // The alpha in draw() ends with its restore(), so the labels get the same dimming through
    // their text colour.
    const float alpha = isEnabled() ? 1 : kDisabledAlpha;
    for (int index = 0; index < numberOfSegments(); ++index) {
        const bool light = isBar(style_) || showsSelection(index);
        titleLabels_[std::size_t(index)]->setTextColor(
            withAlpha(light ? palette::panelText : palette::primaryText, alpha));
    }
}

void SegmentedControl::boundsSizeDidChange(Size oldSize)
{
    Control::boundsSizeDidChange(oldSize);
    placeTitles();
}

void SegmentedControl::draw(GraphicsContext& context)
{
    const Rect box = presentation().bounds;
    if (box.isEmpty())
        return;
    context.save();
    if (!isEnabled())
        context.multiplyAlpha(kDisabledAlpha);
    drawBackground(context, box);
    drawSegments(context, box);
    context.restore();
}

void SegmentedControl::drawSegments(GraphicsContext& context, Rect box) const
{
    const int count = numberOfSegments();
    if (count == 0)
        return;
    const float pixel = devicePixelSize(context);
    context.save();
    // Clips to the inner edge of the border, so that the first and last fills follow the rounded
    // corners and leave the border visible.
    context.clipToPath(Path::roundedRect(box.insetBy(pixel, pixel), std::max(0.0f, cornerRadius - pixel)));
    for (int index = 0; index < count; ++index) {
        const bool selected = showsSelection(index);
        // A segment that is both selected and pressed keeps the selected look, because selected is
        // what drawSegmentFill() goes by.
        if (selected || index == pressedSegmentIndex())
            drawSegmentFill(context, snappedSegmentRectIn(context, box, index, count), selected);
    }
    context.restore();
    // Drawn after the fills, which would otherwise cover the dividers.
    drawDividers(context, box);
}

void SegmentedControl::drawBackground(GraphicsContext& context, Rect box) const
{
    if (isBar(style_)) {
        fillRoundedRectWithBorder(context, box, cornerRadius, palette::barButtonBorder,
                                  LinearGradient::vertical(box, palette::barTop, palette::barBottom));
        // The light top edge of a bar, between the rounded corners.
        const float pixel = devicePixelSize(context);
        context.fillHairline({box.minX() + cornerRadius, box.minY() + pixel}, box.width() - 2 * cornerRadius,
                             palette::barHighlight);
        return;
    }
    // Only Plain gets a gradient here; for the other light styles both colours are the same, which
    // gives a flat fill.
    const Color bottom = style_ == SegmentedControlStyle::Plain ? palette::groupedBackground : palette::cellBackground;
    fillRoundedRectWithBorder(context, box, cornerRadius, palette::cellBorder,
                              LinearGradient::vertical(box, palette::cellBackground, bottom));
}

void SegmentedControl::drawSegmentFill(GraphicsContext& context, Rect segment, bool selected) const
{
    Path area = Path::rect(segment);
    if (!isBar(style_)) {
        context.fillPath(area, selected ? LinearGradient::vertical(segment, palette::accent, palette::accentPressed)
                                        : LinearGradient::vertical(segment, palette::selectionGray,
                                                                   palette::cellBackground));
        return;
    }
    if (!selected) {
        // Pressed: the bar's gradient upside down.
        context.fillPath(area, LinearGradient::vertical(segment, palette::barBottom, palette::barTop));
        return;
    }
    const Color top = blendedColor(palette::accent, palette::barShadow, kSelectedBarTopDarkening);
    const Color bottom = blendedColor(palette::accent, palette::barShadow, kSelectedBarBottomDarkening);
    context.fillPath(area, LinearGradient::vertical(segment, top, bottom));
    const float pixel = devicePixelSize(context);
    context.fillHairline({segment.minX(), segment.minY()}, segment.width(),
                         withAlpha(palette::barShadow, kInsetShadowAlpha));
    // A second, fainter line one pixel lower makes the shadow fade out downwards.
    context.fillHairline({segment.minX(), segment.minY() + pixel}, segment.width(),
                         withAlpha(palette::barShadow, kInsetShadowSoftAlpha));
}

void SegmentedControl::drawDividers(GraphicsContext& context, Rect box) const
{
    const Color colour = isBar(style_) ? palette::barButtonBorder : palette::cellBorder;
    const float pixel = devicePixelSize(context);
    const int count = numberOfSegments();
    // Starts at 1, since edge 0 is the control's own border. Each line snaps the same edge as the
    // fills do, so it covers the first pixel column of the segment to its right, and it stops a
    // pixel short of the top and bottom to stay off the border.
    for (int index = 1; index < count; ++index)
        fillVerticalHairline(context, segmentEdge(box, index, count), box.minY() + pixel, box.height() - 2 * pixel,
                             colour);
}

// Whether the control is enabled affects both the title colours and the drawing, so both are
// refreshed.
void SegmentedControl::stateDidChange()
{
    updateTitleColours();
    setNeedsDisplay();
}

void SegmentedControl::setPressedIndex(int index)
{
    // Each move of the followed touch comes through here, so a finger moving within one segment
    // causes no redraw.
    if (index == pressedIndex_)
        return;
    pressedIndex_ = index;
    setNeedsDisplay();
}

// Returns the followed touch only if it is in this set, so that events of other fingers do not
// move or end the press.
const Touch* SegmentedControl::segmentTouchIn(const TouchSet& touches) const
{
    return segmentTouch_ && contains(touches, segmentTouch_) ? segmentTouch_ : nullptr;
}

// Adopts the first new touch if none is followed, or if the followed one is no longer among the
// event's touches. The base class runs before isTracking() is asked, so that the answer takes this
// touch into account.
void SegmentedControl::touchesBegan(const TouchSet& touches, const Event& event)
{
    // The same rule as the control's own tracking: a second finger does not take over.
    const bool takesOver = !segmentTouch_ || !contains(event.allTouches(), segmentTouch_);
    Control::touchesBegan(touches, event);
    if (!takesOver || !isTracking() || touches.empty())
        return;
    segmentTouch_ = touches.front();
    setPressedIndex(segmentAtPoint(segmentTouch_->locationInView(this)));
}

void SegmentedControl::touchesMoved(const TouchSet& touches, const Event& event)
{
    Control::touchesMoved(touches, event);
    // Sliding off the control gives noSegment and clears the press; sliding back on presses the
    // segment then under the finger.
    if (const Touch* touch = segmentTouchIn(touches))
        setPressedIndex(segmentAtPoint(touch->locationInView(this)));
}

void SegmentedControl::touchesEnded(const TouchSet& touches, const Event& event)
{
    const Touch* touch = segmentTouchIn(touches);
    if (!touch) {
        Control::touchesEnded(touches, event);
        return;
    }
    // An action handler may release the last other reference to this control; this one keeps it
    // alive until the method returns.
    auto keepAlive = shared_from_this();
    // Worked out before the press is cleared and the base class runs. A lift outside gives
    // noSegment, which chooseSegment() ignores.
    const int lifted = segmentAtPoint(touch->locationInView(this));
    segmentTouch_ = nullptr;
    setPressedIndex(noSegment);
    Control::touchesEnded(touches, event);
    // Comes after the base class has handled the end of the touch, so the value-changed event
    // follows whatever that sends.
    chooseSegment(lifted);
}

void SegmentedControl::touchesCancelled(const TouchSet& touches, const Event& event)
{
    // Drops the press without choosing a segment, so the selection stays as it was.
    if (segmentTouchIn(touches)) {
        segmentTouch_ = nullptr;
        setPressedIndex(noSegment);
    }
    Control::touchesCancelled(touches, event);
}

void SegmentedControl::chooseSegment(int index)
{
    // Tapping the selected segment again does nothing, except in a momentary control, where each
    // tap on a segment sends the event.
    if (index == noSegment || (!momentary_ && index == selectedIndex_))
        return;
    selectedIndex_ = index;
    updateTitleColours();
    setNeedsDisplay();
    // Sent last, so that handlers read the new index and can change the selection themselves
    // without it being overwritten here.
    sendActionsForControlEvents(ControlEventValueChanged);
}

void SegmentedControl::didMoveToWindow()
{
    Control::didMoveToWindow();
    if (window())
        return;
    // Outside a window the end of the touch may not arrive, so the pointer is dropped here and no
    // segment looks pressed when the control comes back.
    segmentTouch_ = nullptr;
    pressedIndex_ = noSegment;
}

} // namespace ui
