#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {

class ActivityIndicatorView;
class Label;

// A rounded dark panel with a large indicator above a title of at most two lines, shown while
// something long runs. Its size follows the title; it takes no part in its parent's layout, so
// the caller places it (usually centred on a cover over the screen). A new title keeps the centre.
//
// isAnimating() tells whether the indicator turns; it hides View::isAnimating() (property
// animations), which stays reachable through a View.
class LoadingOverlay : public View {
public:
    static constexpr float cornerRadius = 10;
    static constexpr float minimumWidth = 120;
    static constexpr float minimumHeight = 100;
    static constexpr float maximumWidth = 280;
    static constexpr int maximumTitleLines = 2;

    explicit LoadingOverlay(std::string title);

    const std::string& title() const { return title_; }
    void setTitle(std::string title);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;

    Size sizeThatFits(Size size) const override;
    void draw(GraphicsContext& context) override;
    std::string displayedText() const override { return title_; }

protected:
    void boundsSizeDidChange(Size oldSize) override;

private:
    // The title's size wrapped within the widest panel, at most two lines.
    Size titleSize() const;
    Size naturalSize() const;
    // The indicator above the title, the pair centred in the panel.
    void placeContent();

    std::string title_;
    std::shared_ptr<ActivityIndicatorView> indicator_;
    std::shared_ptr<Label> titleLabel_;
};

} // namespace ui
