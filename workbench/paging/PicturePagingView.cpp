#include "workbench/paging/PicturePagingView.h"

#include "common/CommonUtils.h"
#include "platform/base/OperationQueue.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"
#include "platform/ui/ImageView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

// One queue for every paging view, never destroyed: a view going away must not wait for decodes
// it no longer wants, and workers may still post back while the process ends. The process does wait
// for decodes under way before its own statics (the decoders') go.
base::OperationQueue& pictureQueue()
{
    static base::OperationQueue* queue = [] {
        auto* made = new base::OperationQueue;
        // One core stays with the main thread, which draws the settle while pictures decode.
        int cores = int(std::thread::hardware_concurrency());
        made->setMaxConcurrentOperationCount(std::clamp(cores - 1, 1, 4));
        std::atexit([] { pictureQueue().waitUntilAllOperationsAreFinished(); });
        return made;
    }();
    return *queue;
}

} // namespace

PicturePagingView::PageRange PicturePagingView::pageWindow(int page, int pageCount)
{
    return {std::max(page - kWindowRadius, 0), std::min(page + kWindowRadius, pageCount - 1)};
}

int PicturePagingView::pageAtOffset(float offsetX, float pageWidth)
{
    if (pageWidth <= 0)
        return 0;
    return int(std::floor((offsetX - pageWidth / 2) / pageWidth)) + 1;
}

PicturePagingView::PicturePagingView(int pageCount) : ui::ScrollView(CommonUtils::getScreenFrame())
{
    setPagingEnabled(true);
    setScrollEnabled(true);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setDelegate(this);
    resetPages(pageCount);
}

PicturePagingView::~PicturePagingView()
{
    if (neighboursTimer_)
        neighboursTimer_->invalidate();
    // The scroll view outlives this part of the object for a moment.
    setDelegate(nullptr);
}

void PicturePagingView::setCurrentPage(int page)
{
    if (page == currentPage_)
        return;
    currentPage_ = page;
}

void PicturePagingView::resetPages(int pageCount)
{
    // Requests still held are for pages of the old list.
    if (neighboursTimer_)
        neighboursTimer_->invalidate();
    heldRequests_.reset();
    for (int page = 0; page < this->pageCount(); ++page)
        removeCachedPage(page);
    pageViews_.assign(std::size_t(std::max(pageCount, 0)), nullptr);
    currentPage_ = std::clamp(currentPage_, 0, std::max(this->pageCount() - 1, 0));
    setContentSize({float(this->pageCount()) * pageSize().width, pageSize().height});
}

void PicturePagingView::loadWindowOfCurrentPage()
{
    PageRange window = pageWindow(currentPage_, pageCount());
    holdPictureRequests();
    for (int page = window.first; page <= window.last; ++page)
        loadPageView(page, page == currentPage_);
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    if (neighboursTimer_)
        neighboursTimer_->invalidate();
    neighboursTimer_ = base::Timer::scheduledTimer(kNeighbourDecodeDelay, false, [weakSelf](base::Timer&) {
        if (auto self = std::static_pointer_cast<PicturePagingView>(weakSelf.lock()))
            self->sendHeldPictureRequests(self->currentPage_);
    });
}

void PicturePagingView::loadPageView(int page, bool isCurrentPage)
{
    if (!isPage(page))
        return;
    auto imageView = std::make_shared<ui::ImageView>(pictureFrameInPage(std::nullopt));
    auto pageView = std::make_shared<ui::View>(pageFrame(page));
    pageView->addSubview(imageView);
    storePageView(page, std::move(pageView));
    if (!isCurrentPage) {
        requestPicture(page, imageView);
        return;
    }
    showPicture(*imageView, media::Image::fromFile(picturePath(page)));
    scrollRectToVisible(pageFrame(page), false);
}

void PicturePagingView::lazyLoadPageViews(int page)
{
    PageRange window = pageWindow(page, pageCount());
    holdPictureRequests();
    for (int k = window.first; k <= window.last; ++k) {
        if (!pageViews_[std::size_t(k)])
            loadPageView(k, false);
    }
    sendHeldPictureRequests(page);
}

void PicturePagingView::unloadPagesOutsideWindow()
{
    PageRange kept = pageWindow(currentPage_, pageCount());
    for (int page = 0; page < pageCount(); ++page) {
        if (!kept.contains(page))
            removeCachedPage(page);
    }
}

void PicturePagingView::scrollViewDidEndDragging(ui::ScrollView&, bool)
{
    int page = pageAtOffset(contentOffset().x, bounds().width());
    if (isPage(page))
        lazyLoadPageViewsLater(page);
}

void PicturePagingView::scrollViewDidEndDecelerating(ui::ScrollView&)
{
    int page = pageAtOffset(contentOffset().x, bounds().width());
    if (page == currentPage_ || !isPage(page))
        return;
    currentPage_ = page;
    reportSelection(page);
}

ui::Rect PicturePagingView::pageFrame(int page) const
{
    ui::Size size = pageSize();
    return {{float(page) * size.width, 0}, size};
}

void PicturePagingView::storePageView(int page, std::shared_ptr<ui::View> pageView)
{
    removeCachedPage(page);
    pageViews_[std::size_t(page)] = pageView;
    addSubview(std::move(pageView));
}

void PicturePagingView::removeCachedPage(int page)
{
    auto& entry = pageViews_[std::size_t(page)];
    if (!entry)
        return;
    entry->removeFromSuperview();
    entry.reset();
}

void PicturePagingView::showPicture(ui::ImageView& imageView, std::optional<media::Image> picture) const
{
    imageView.setFrame(pictureFrameInPage(picture));
    imageView.setImage(std::move(picture));
}

void PicturePagingView::requestPicture(int page, const std::shared_ptr<ui::ImageView>& imageView)
{
    if (heldRequests_)
        heldRequests_->push_back({page, imageView});
    else
        decodePictureOnWorker(page, imageView);
}

void PicturePagingView::holdPictureRequests()
{
    if (!heldRequests_)
        heldRequests_.emplace();
}

// Sent once the page on screen is decoded, so the workers do not compete with it, and nearest
// first, as a swipe shows the neighbours before the far end of the window.
void PicturePagingView::sendHeldPictureRequests(int nearPage)
{
    if (!heldRequests_)
        return;
    std::vector<PictureRequest> requests = std::move(*heldRequests_);
    heldRequests_.reset();
    std::stable_sort(requests.begin(), requests.end(), [nearPage](const auto& a, const auto& b) {
        return std::abs(a.page - nearPage) < std::abs(b.page - nearPage);
    });
    for (auto& request : requests)
        decodePictureOnWorker(request.page, std::move(request.imageView));
}

// The page's image view is the only tie to the result: a page trimmed or replaced before its
// picture is ready lets the decode be skipped, and a paging view gone by then is never touched.
void PicturePagingView::decodePictureOnWorker(int page, std::weak_ptr<ui::ImageView> imageView)
{
    if (!isPage(page) || imageView.expired())
        return;
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    pictureQueue().addOperation([path = picturePath(page), weakSelf, weakImageView = std::move(imageView)] {
        if (weakImageView.expired())
            return;
        auto picture = media::Image::fromFile(path);
        base::RunLoop::main().post([weakSelf, weakImageView, picture = std::move(picture)]() mutable {
            auto self = weakSelf.lock();
            auto imageView = weakImageView.lock();
            if (self && imageView)
                static_cast<const PicturePagingView&>(*self).showPicture(*imageView, std::move(picture));
        });
    });
}

// After the touch handling that asked for it, so the end of a drag and its settle never wait for
// the window's pages to be built.
void PicturePagingView::lazyLoadPageViewsLater(int page)
{
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    base::RunLoop::main().post([weakSelf, page] {
        if (auto self = weakSelf.lock())
            static_cast<PicturePagingView&>(*self).lazyLoadPageViews(page);
    });
}
