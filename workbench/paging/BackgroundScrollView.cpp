/*
 * Feeds background records to the paging base class, which builds, decodes and drops the pages.
 * The base asks back for a page's file path and picture frame, and reports the page that came to
 * rest, which goes to the delegate with its record. Page numbers index the list unchecked, so list
 * and page count must change together.
 */
#include "workbench/paging/BackgroundScrollView.h"

#include "common/CommonUtils.h"
#include "platform/base/Path.h"

#include <algorithm>

namespace {

bool sameBackground(const Background& a, const Background& b)
{
    return a.backgroundID() == b.backgroundID() && a.filename() == b.filename() && a.thumbnail() == b.thumbnail();
}

} // namespace

// The base is initialised first, so the size is read before the list is moved from.
BackgroundScrollView::BackgroundScrollView(std::vector<Background> backgrounds)
    : PicturePagingView(int(backgrounds.size())), backgrounds_(std::move(backgrounds))
{
}

void BackgroundScrollView::setBackgrounds(std::vector<Background> backgrounds)
{
    // The four-iterator form also compares lengths, so a shorter or longer list counts as changed.
    if (std::equal(backgrounds.begin(), backgrounds.end(), backgrounds_.begin(), backgrounds_.end(), sameBackground))
        return;
    backgrounds_ = std::move(backgrounds);
    resetPages(int(backgrounds_.size()));
}

void BackgroundScrollView::setMyDelegate(BackgroundScrollViewDelegate* delegate)
{
    if (delegate == myDelegate_)
        return;
    myDelegate_ = delegate;
}

void BackgroundScrollView::loadBackgroundViews()
{
    loadWindowOfCurrentPage();
}

void BackgroundScrollView::unloadBackgroundViews()
{
    unloadPagesOutsideWindow();
}

std::string BackgroundScrollView::picturePath(int page) const
{
    return base::Path::join(CommonUtils::backgroundResPath(), backgrounds_[std::size_t(page)].filename());
}

ui::Rect BackgroundScrollView::pictureFrameInPage(const std::optional<media::Image>&) const
{
    return {{0, 0}, pageSize()};
}

void BackgroundScrollView::reportSelection(int page)
{
    if (myDelegate_)
        myDelegate_->didSelectBackground(backgrounds_[std::size_t(page)], page);
}
