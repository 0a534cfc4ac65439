#pragma once

#include "catalogue/ScreenFrame.h"
#include "workbench/paging/PicturePagingView.h"
#include "workbench/paging/ScreenFrameScrollViewDelegate.h"

#include <vector>

// Every screen frame of the catalogue, one full-screen page each. A frame drawn for the whole screen
// covers its page; any other is a band across the middle. Outside the picture a page is clear, so
// what lies below shows through. Made with std::make_shared.
class ScreenFrameScrollView : public PicturePagingView {
public:
    // The band a frame that is not full-screen fills, in page coordinates.
    static constexpr float kBandTop = 115;
    static constexpr float kBandHeight = 270;

    explicit ScreenFrameScrollView(std::vector<ScreenFrame> screenframes);

    const std::vector<ScreenFrame>& screenframes() const { return screenframes_; }
    // Drops every built page; loadScreenFrameViews builds them again.
    void setScreenframes(std::vector<ScreenFrame> screenframes);

    ScreenFrameScrollViewDelegate* myDelegate() const { return myDelegate_; }
    void setMyDelegate(ScreenFrameScrollViewDelegate* delegate);

    // The window of the current page, the current page on screen with its picture.
    void loadScreenFrameViews();
    // Memory is low: only the current page's window stays.
    void unloadScreenFrameViews();

    // Full-screen frames are drawn exactly for a phone screen at scale 1 or 2.
    static bool isFullScreenFrameHeight(int pixelHeight) { return pixelHeight == 480 || pixelHeight == 960; }
    // Where a frame's picture (decoded at scale 1) goes on a screen of that size, which is also the
    // window the photo shows in: all of it for a full-screen frame, else the band across the middle.
    // A picture that could not be read counts as a band frame.
    static ui::Rect frameWindow(const std::optional<media::Image>& picture, ui::Size screen);

protected:
    std::string picturePath(int page) const override;
    ui::Rect pictureFrameInPage(const std::optional<media::Image>& picture) const override;
    void reportSelection(int page) override;

private:
    std::vector<ScreenFrame> screenframes_;
    ScreenFrameScrollViewDelegate* myDelegate_ = nullptr;
};
