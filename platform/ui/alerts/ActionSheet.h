#pragma once

#include "platform/ui/alerts/ActionSheetDelegate.h"
#include "platform/ui/alerts/ActionSheetStyle.h"
#include "platform/ui/alerts/DelegatingPanel.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

class Label;

// A menu of buttons across the bottom of a dimmed screen, sliding up from below it. Button
// indices: the destructive button first (0) when there is one, then the other buttons in order,
// then cancel last; the buttons stand in that order top to bottom, cancel set apart below the
// others. An empty title shows no title row. Escape taps cancel.
class ActionSheet : public DelegatingPanel<ActionSheet, ActionSheetDelegate> {
public:
    // delegate may be null; it is not owned and must outlive the dismissal. One that may go
    // first is given as a weak pointer with setDelegate instead (see DelegatingPanel).
    ActionSheet(std::string title, ActionSheetDelegate* delegate, std::optional<std::string> cancelButtonTitle,
                std::optional<std::string> destructiveButtonTitle, std::vector<std::string> otherButtonTitles);

    // Over the screen the view is on (the bounds of its window; the main screen when it has none).
    // The sheet waits while an alert or another sheet is on screen.
    void showInView(View& view);

    const std::string& title() const;
    ActionSheetStyle actionSheetStyle() const { return style_; }
    void setActionSheetStyle(ActionSheetStyle style);

    int cancelButtonIndex() const { return cancelButtonIndex_; }
    int destructiveButtonIndex() const { return destructiveButtonIndex_; }
    int firstOtherButtonIndex() const { return firstOtherButtonIndex_; }

    void layoutSubviews() override;
    // The full width of a screen of that size, as tall as the title and buttons.
    Size sizeThatFits(Size screen) const override;
    void draw(GraphicsContext& context) override;

protected:
    Rect shownFrameIn(Rect windowBounds) const override;
    double transitionDuration() const override;
    void applyAppearingLook(Rect windowBounds) override;
    void applyShownLook(Rect windowBounds) override;
    void applyDisappearingLook(Rect windowBounds) override;
    std::optional<int> buttonIndexForKey(Key key) const override;

private:
    float titleHeightFor(float sheetWidth) const;
    float heightFor(float sheetWidth) const;
    // The shown frame moved down by its own height, just off the bottom of the screen.
    Rect hiddenFrameIn(Rect windowBounds) const;

    ActionSheetStyle style_ = ActionSheetStyle::Automatic;
    Label* titleLabel_ = nullptr; // a subview, owned by the sheet
    int cancelButtonIndex_ = -1;
    int destructiveButtonIndex_ = -1;
    int firstOtherButtonIndex_ = -1;
};

} // namespace ui
