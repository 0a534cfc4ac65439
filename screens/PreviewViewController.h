#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/controllers/ViewController.h"
#include "screens/PreviewViewControllerDelegate.h"

#include <memory>
#include <string>

namespace media {
class Image;
}
namespace ui {
class ImageView;
class Label;
class View;
} // namespace ui

// The composition as the lock screen would show it: the main screen's workbench view under the
// lock-screen mask, with the time and the date of the moment it opened. Any touch ends it.
class PreviewViewController : public ui::ViewController {
public:
    PreviewViewController() = default;

    // Set by the opener before presenting; the view moves into the preview when it is built.
    const std::shared_ptr<ui::View>& workbench() const { return workbench_; }
    void setWorkbench(std::shared_ptr<ui::View> workbench) { workbench_ = std::move(workbench); }
    PreviewViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(PreviewViewControllerDelegate* delegate) { delegate_ = delegate; }

    void loadView() override;
    void loadMaskView();
    void loadTimeView();
    static std::shared_ptr<ui::Label> createLabel(const std::string& text, int fontSize, ui::Rect frame);

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    // Escape ends it as a touch does.
    bool handleKey(ui::Key key) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const override;

private:
    static std::shared_ptr<ui::ImageView> maskViewFor(const media::Image& mask, ui::Rect bounds);
    void finishPreview();
    void standInForWorkbench();

    std::shared_ptr<ui::View> workbench_;
    PreviewViewControllerDelegate* delegate_ = nullptr;
    // A second finger, or a touch during the closing flip, must not end it twice.
    bool finished_ = false;
};
