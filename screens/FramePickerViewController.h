#pragma once

#include "catalogue/ScreenFrame.h"
#include "screens/ThumbnailPickerViewController.h"

#include <utility>
#include <vector>

class FramePickerViewControllerDelegate;

// Every screen frame of the catalogue as a grid of thumbnails under a phone outline; a tap
// reports one and closes.
class FramePickerViewController : public ThumbnailPickerViewController {
public:
    // A full-screen frame's thumbnail is this high; it sits lower to meet the outline's screen.
    static constexpr float kFullScreenThumbHeight = 150;
    static constexpr float kFullScreenThumbDrop = 5.5f;

    explicit FramePickerViewController(ui::TableViewStyle style = ui::TableViewStyle::Plain);
    ~FramePickerViewController() override;

    const std::vector<ScreenFrame>& frames() const { return frames_; }
    void setFrames(std::vector<ScreenFrame> frames) { frames_ = std::move(frames); }
    FramePickerViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(FramePickerViewControllerDelegate* delegate) { delegate_ = delegate; }

    void selectFrame(ui::Button& button);

protected:
    int recordCount() const override { return static_cast<int>(frames_.size()); }
    const char* footerFormat() const override { return "Total %d frames"; }
    void showThumbnail(int index, ui::Button& button) override;
    void selectRecordOfButton(ui::Button& button) override { selectFrame(button); }

private:
    std::vector<ScreenFrame> frames_;
    FramePickerViewControllerDelegate* delegate_ = nullptr;
};
