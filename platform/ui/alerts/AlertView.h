#pragma once

#include "platform/ui/alerts/AlertViewDelegate.h"
#include "platform/ui/alerts/DelegatingPanel.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

class Label;

// A titled message with buttons in a rounded panel, centred on a dimmed screen. Button indices:
// the cancel button first (0) when there is one, then the other buttons in order. Two buttons
// stand side by side (cancel on the left), more are stacked with cancel at the bottom. It grows
// into place as it fades in and fades out when dismissed. Escape taps cancel; Return taps the last
// other button, or cancel when it is the only one.
class AlertView : public DelegatingPanel<AlertView, AlertViewDelegate> {
public:
    static constexpr float width = 284;

    // delegate may be null; it is not owned and must outlive the dismissal. One that may go
    // first is given as a weak pointer with setDelegate instead (see DelegatingPanel).
    AlertView(std::string title, std::string message, AlertViewDelegate* delegate,
              std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles);

    // Over the main screen. The alert waits while another alert or sheet is on screen.
    void show();

    const std::string& title() const;
    void setTitle(std::string title);
    const std::string& message() const;
    void setMessage(std::string message);

    int cancelButtonIndex() const { return cancelButtonIndex_; }
    int firstOtherButtonIndex() const { return firstOtherButtonIndex_; }
    // An other button, after the ones there are; its index.
    int addButtonWithTitle(std::string title);

    void layoutSubviews() override;
    // The alert's size on a screen of that size: its own width, as tall as its contents (the
    // message gives up lines when the screen is too short for all of it).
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
    // The heights of the parts for a panel at most that tall (0: no limit).
    struct Heights {
        float title = 0;
        float message = 0;
        float buttons = 0;
        float total = 0;
    };
    Heights heightsWithin(float maximumHeight) const;
    bool buttonsSideBySide() const { return numberOfButtons() == 2; }
    // Top to bottom: the others in index order, then cancel.
    std::vector<int> stackingOrder() const;
    void layoutButtons(float top);

    Label* titleLabel_ = nullptr;   // subviews, owned by the alert
    Label* messageLabel_ = nullptr;
    int cancelButtonIndex_ = -1;
    int firstOtherButtonIndex_ = -1;
};

} // namespace ui
