#pragma once

namespace ui {

class ActionSheet;

// What an action sheet tells the one who asked for it. Indices are those of ActionSheet.
class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;

    // The user tapped the button (a programmatic dismissal is no click). The delegate may dismiss
    // the sheet itself in here; the sheet then does not dismiss a second time.
    virtual void clickedButtonAtIndex(ActionSheet&, int) {}
    // When the sheet starts to go, and once it has slid away and its window closed.
    virtual void willDismissWithButtonIndex(ActionSheet&, int) {}
    virtual void didDismissWithButtonIndex(ActionSheet&, int) {}
};

} // namespace ui
