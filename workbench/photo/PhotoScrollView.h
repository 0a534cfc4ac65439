#pragma once

#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <memory>

namespace media {
class Image;
}

namespace ui {
class ImageView;
}

// The user's photo inside the frame's window of the composition. One finger moves the photo by
// exactly its travel (scrolling stays off, so the photo may leave the window), two fingers zoom
// it, and a photo smaller than the window is held in the window's middle. Placed decorations are
// further subviews; touches that come down on them are theirs and never move the photo.
class PhotoScrollView : public ui::ScrollView, public ui::ScrollViewDelegate {
public:
    static constexpr float kMinimumZoomScale = 0.3f;
    static constexpr double kZoomSettleDuration = 0.3;

    explicit PhotoScrollView(ui::Rect frame);

    // Shows the picture (its size in points) fitted into the window at zoom 1; the photo may be
    // zoomed out to kMinimumZoomScale and in until it shows at its own size (a picture smaller
    // than the window therefore starts at that size). A picture without pixels is ignored.
    void loadImageView(const media::Image& picture);
    ui::ImageView* imageView() const { return imageView_.get(); }
    bool hasPhoto() const { return hasPhoto_; }
    // From the finger that came down last on the photo view to the photo's centre.
    float xDistance() const { return xDistance_; }
    float yDistance() const { return yDistance_; }

    ui::View* viewForZoomingInScrollView(ui::ScrollView&) override;
    void scrollViewDidEndZooming(ui::ScrollView&, ui::View*, float scale) override;
    void scrollViewDidZoom(ui::ScrollView&) override;

    using ui::ScrollView::setContentOffset;
    void setContentOffset(ui::Point offset) override;

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    bool isSingleTouchOnPhotoView(const ui::TouchSet& touches) const;
    ui::Point offsetCentringSmallerPhoto(ui::Point offset) const;

    std::shared_ptr<ui::ImageView> imageView_;
    bool hasPhoto_ = false;
    // How far the finger moved the photo from where the zoom places it, measured at shiftScale_: a
    // zoom keeps the photo where the finger put it, scaled with it, instead of putting it back.
    ui::Point photoShift_;
    float shiftScale_ = 1;
    float xDistance_ = 0;
    float yDistance_ = 0;
};
