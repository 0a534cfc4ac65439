#include "workbench/photo/PhotoScrollView.h"

#include "common/CommonUtils.h"
#include "platform/media/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewAnimation.h"

PhotoScrollView::PhotoScrollView(ui::Rect frame) : ui::ScrollView(frame)
{
    setDelegate(this);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    // The finger moves the photo itself (see the touch handling); the pinch still zooms it.
    setScrollEnabled(false);
    setClipsToBounds(true);
    imageView_ = std::make_shared<ui::ImageView>(bounds());
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    addSubview(imageView_);
}

void PhotoScrollView::loadImageView(const media::Image& picture)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return;
    imageView_->setImage(picture);
    hasPhoto_ = true;
    photoShift_ = {};
    float fitFactor = CommonUtils::getScaleFactor(bounds().size, {picture.width(), picture.height()});
    setMinimumZoomScale(kMinimumZoomScale);
    // Zoomed in as far as the picture's own size: further would only magnify pixels.
    setMaximumZoomScale(1 / fitFactor);
    setZoomScale(1);
}

ui::View* PhotoScrollView::viewForZoomingInScrollView(ui::ScrollView&)
{
    return imageView_.get();
}

// Settles the zoom where the pinch left it, with the offset changes that brings animated.
void PhotoScrollView::scrollViewDidEndZooming(ui::ScrollView&, ui::View*, float scale)
{
    ui::ViewAnimation::animate(kZoomSettleDuration, [this, scale] { setZoomScale(scale); });
}

void PhotoScrollView::scrollViewDidZoom(ui::ScrollView&)
{
    if (photoShift_.x == 0 && photoShift_.y == 0)
        return;
    float ratio = zoomScale() / shiftScale_;
    ui::Size size = imageView_->frame().size;
    imageView_->setCenter({size.width / 2 + photoShift_.x * ratio, size.height / 2 + photoShift_.y * ratio});
}

void PhotoScrollView::setContentOffset(ui::Point offset)
{
    if (imageView_)
        offset = offsetCentringSmallerPhoto(offset);
    ui::ScrollView::setContentOffset(offset);
}

// The zoomed photo's frame starts at the content's origin, so a negative offset of half the room
// left over puts it in the middle of the window.
ui::Point PhotoScrollView::offsetCentringSmallerPhoto(ui::Point offset) const
{
    ui::Size photo = imageView_->frame().size;
    ui::Size window = bounds().size;
    if (photo.width < window.width)
        offset.x = -(window.width - photo.width) / 2;
    if (photo.height < window.height)
        offset.y = -(window.height - photo.height) / 2;
    return offset;
}

void PhotoScrollView::touchesBegan(const ui::TouchSet& touches, const ui::Event&)
{
    if (!isSingleTouchOnPhotoView(touches))
        return;
    ui::Point finger = touches.front()->locationInView(this);
    ui::Point centre = imageView_->center();
    xDistance_ = centre.x - finger.x;
    yDistance_ = centre.y - finger.y;
}

// A second finger on the photo view makes it a pinch, which the zoom handles.
void PhotoScrollView::touchesMoved(const ui::TouchSet& touches, const ui::Event& event)
{
    if (event.touchesForView(this).size() > 1)
        return;
    if (!isSingleTouchOnPhotoView(touches))
        return;
    ui::Point finger = touches.front()->locationInView(this);
    ui::Point centre{finger.x + xDistance_, finger.y + yDistance_};
    imageView_->setCenter(centre);
    ui::Size size = imageView_->frame().size;
    photoShift_ = {centre.x - size.width / 2, centre.y - size.height / 2};
    shiftScale_ = zoomScale();
}

// The photo stays where the finger left it.
void PhotoScrollView::touchesEnded(const ui::TouchSet&, const ui::Event&) {}

void PhotoScrollView::touchesCancelled(const ui::TouchSet&, const ui::Event&) {}

// Touches on a decoration pass up the chain to here; they are the decoration's, not the photo's.
bool PhotoScrollView::isSingleTouchOnPhotoView(const ui::TouchSet& touches) const
{
    return touches.size() == 1 && touches.front()->view() == this;
}
