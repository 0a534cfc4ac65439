#pragma once

namespace ui {

class AlertView;

// What an alert tells the one who asked for it. Indices are those of AlertView.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;

    // The user tapped the button (a programmatic dismissal is no click).
    virtual void clickedButtonAtIndex(AlertView&, int) {}
    // When the alert starts to go, and once its closing animation is over and its window closed.
    virtual void willDismissWithButtonIndex(AlertView&, int) {}
    virtual void didDismissWithButtonIndex(AlertView&, int) {}
};

} // namespace ui
