/*
 * Pages through screen frames on top of the paging base class and decides where each picture sits.
 * The base calls back for a path, a placement and the selection, with page numbers that index the
 * record list. Placement depends on the decoded pixel height, so it is asked for once without a
 * picture and again when the decode is done.
 */
#include "workbench/paging/ScreenFrameScrollView.h"

#include "common/CommonUtils.h"
#include "platform/base/Path.h"

#include <algorithm>

namespace {

bool sameScreenFrame(const ScreenFrame& a, const ScreenFrame& b)
{
    return a.frameID() == b.frameID() && a.filename() == b.filename() && a.thumbnail() == b.thumbnail();
}

} // namespace

ScreenFrameScrollView::ScreenFrameScrollView(std::vector<ScreenFrame> screenframes)
    : PicturePagingView(int(screenframes.size())), screenframes_(std::move(screenframes))
{
}

void ScreenFrameScrollView::setScreenframes(std::vector<ScreenFrame> screenframes)
{
    // Order counts too: the same records rearranged are a new list and reset the pages.
    if (std::equal(screenframes.begin(), screenframes.end(), screenframes_.begin(), screenframes_.end(),
                   sameScreenFrame))
        return;
    screenframes_ = std::move(screenframes);
    resetPages(int(screenframes_.size()));
}

void ScreenFrameScrollView::setMyDelegate(ScreenFrameScrollViewDelegate* delegate)
{
    if (delegate == myDelegate_)
        return;
    myDelegate_ = delegate;
}

void ScreenFrameScrollView::loadScreenFrameViews()
{
    loadWindowOfCurrentPage();
}

void ScreenFrameScrollView::unloadScreenFrameViews()
{
    unloadPagesOutsideWindow();
}

std::string ScreenFrameScrollView::picturePath(int page) const
{
    return base::Path::join(CommonUtils::frameResPath(), screenframes_[std::size_t(page)].filename());
}

ui::Rect ScreenFrameScrollView::frameWindow(const std::optional<media::Image>& picture, ui::Size screen)
{
    // On a 320 by 480 screen a picture 960 pixels high fills the page, while one of 540 gets the
    // band from y 115 to 385.
    if (picture && isFullScreenFrameHeight(picture->pixelHeight()))
        return {{0, 0}, screen};
    return {{0, kBandTop}, {screen.width, kBandHeight}};
}

ui::Rect ScreenFrameScrollView::pictureFrameInPage(const std::optional<media::Image>& picture) const
{
    return frameWindow(picture, pageSize());
}

void ScreenFrameScrollView::reportSelection(int page)
{
    if (myDelegate_)
        myDelegate_->didSelectScreenFrame(screenframes_[std::size_t(page)], page);
}
