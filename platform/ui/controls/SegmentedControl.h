#pragma once

#include "platform/ui/Control.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class Label;

// The usual numbering.
enum class SegmentedControlStyle : int {
    Plain = 0,
    Bordered = 1,
    Bar = 2,
};

// A row of titled segments of which at most one is selected. A finger that lifts on a segment
// other than the selected one selects it and sends ValueChanged; choosing a segment in code sends
// nothing. Made without a frame it takes its natural size, and keeps following it (style, titles,
// segments) until the caller gives it another size. A disabled control is drawn dimmed.
class SegmentedControl : public Control {
public:
    static constexpr int noSegment = -1;
    // Natural sizes: every segment is as wide as the widest title plus the padding, at least the
    // minimum width.
    static constexpr float barHeight = 30;
    static constexpr float plainHeight = 44;
    static constexpr float segmentPadding = 16;
    static constexpr float minimumSegmentWidth = 60;
    static constexpr float cornerRadius = 5;

    explicit SegmentedControl(std::vector<std::string> items = {});

    SegmentedControlStyle segmentedControlStyle() const { return style_; }
    void setSegmentedControlStyle(SegmentedControlStyle style);

    int numberOfSegments() const { return int(titles_.size()); }
    // Empty for an index out of range.
    std::string titleForSegmentAtIndex(int index) const;
    // An index out of range changes nothing.
    void setTitle(std::string title, int index);
    // The index is clamped to the segments there are; the selection stays on its segment.
    void insertSegment(std::string title, int index);
    void removeSegment(int index);
    void removeAllSegments();

    // noSegment when none is selected. Setting it sends no action; an index out of range (other
    // than noSegment) changes nothing.
    int selectedSegmentIndex() const { return selectedIndex_; }
    void setSelectedSegmentIndex(int index);

    // A momentary control shows no lasting selection: every segment chosen by a finger sends
    // ValueChanged, with selectedSegmentIndex telling which.
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool momentary);

    // The segment under the point (bounds coordinates), or noSegment.
    int segmentAtPoint(Point point) const;
    // The segment's area in the bounds; empty for an index out of range.
    Rect rectForSegment(int index) const;
    // The segment a finger is pressing now, or noSegment.
    int pressedSegmentIndex() const { return isHighlighted() ? pressedIndex_ : noSegment; }

    Size sizeThatFits(Size size) const override;
    void draw(GraphicsContext& context) override;

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    void didMoveToWindow() override;
    void boundsSizeDidChange(Size oldSize) override;
    void stateDidChange() override;

private:
    Size naturalSize() const;
    float naturalSegmentWidth() const;
    // After a change of content: a control still at its natural size takes the new one.
    void followNaturalSize(Size naturalSizeBefore);
    void setPressedIndex(int index);
    const Touch* segmentTouchIn(const TouchSet& touches) const;
    void chooseSegment(int index);
    bool showsSelection(int index) const;

    std::shared_ptr<Label> makeTitleLabel(std::string title) const;
    void placeTitles();
    void updateTitleColours();
    void drawBackground(GraphicsContext& context, Rect box) const;
    void drawSegments(GraphicsContext& context, Rect box) const;
    void drawSegmentFill(GraphicsContext& context, Rect segment, bool selected) const;
    void drawDividers(GraphicsContext& context, Rect box) const;

    std::vector<std::string> titles_;
    std::vector<std::shared_ptr<Label>> titleLabels_;
    SegmentedControlStyle style_ = SegmentedControlStyle::Plain;
    int selectedIndex_ = noSegment;
    int pressedIndex_ = noSegment;
    bool momentary_ = false;
    const Touch* segmentTouch_ = nullptr;
};

} // namespace ui
