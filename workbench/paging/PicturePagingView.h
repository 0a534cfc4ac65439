#pragma once

#include "platform/media/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <memory>

namespace base {
class Timer;
}
#include <optional>
#include <string>
#include <vector>

namespace ui {
class ImageView;
}

// A full-screen paging view with one page per catalogue record; the page that comes to rest is the
// chosen one. Only the pages near the one on screen are kept (its window), each a plain view holding
// one picture. Pictures are decoded on a worker and handed to their page on the main thread, so that
// neither opening the view nor the end of a swipe waits for files; only the page shown first is
// decoded at once, so the first screen never comes up empty.
//
// Subclasses own the records: they name each page's picture file, place a decoded picture in its
// page and report the choice.
class PicturePagingView : public ui::ScrollView, public ui::ScrollViewDelegate {
public:
    // How long after the first load the neighbours of the page on screen start decoding: the screen
    // opens with its first frame drawn instead of waiting for pages nobody sees yet.
    static constexpr double kNeighbourDecodeDelay = 0.15;

    // Pages kept on each side of the page on screen.
    static constexpr int kWindowRadius = 5;

    // Inclusive; empty when last < first.
    struct PageRange {
        int first = 0;
        int last = -1;
        bool contains(int page) const { return page >= first && page <= last; }
    };
    // The pages around page that exist among pageCount.
    static PageRange pageWindow(int page, int pageCount);
    // The page whose middle is nearest to the offset; half a page belongs to the next one.
    static int pageAtOffset(float offsetX, float pageWidth);

    ~PicturePagingView() override;

    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page);

    // Builds the page's view (replacing a cached one) and adds it. The current page's picture is
    // decoded before this returns and the page scrolled into view; any other page gets its picture
    // from the worker.
    void loadPageView(int page, bool isCurrentPage);
    // Builds the pages of page's window that are not cached yet, none as the current page.
    void lazyLoadPageViews(int page);
    // Entry i is page i's view, or null while it is not built.
    const std::vector<std::shared_ptr<ui::View>>& pageViews() const { return pageViews_; }

    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    explicit PicturePagingView(int pageCount);

    int pageCount() const { return int(pageViews_.size()); }
    // Pages of the current page's window in increasing order, the current one decoded at once.
    void loadWindowOfCurrentPage();
    // Lets go of every cached page outside the current page's window.
    void unloadPagesOutsideWindow();
    // A new set of records: nothing cached, the content sized for them.
    void resetPages(int pageCount);
    ui::Size pageSize() const { return bounds().size; }

    // Called on the main thread; the path is read on a worker.
    virtual std::string picturePath(int page) const = 0;
    // Where a picture goes in its page; no picture means one not decoded yet or not readable.
    virtual ui::Rect pictureFrameInPage(const std::optional<media::Image>& picture) const = 0;
    // The page came to rest as the new current page.
    virtual void reportSelection(int page) = 0;

private:
    bool isPage(int page) const { return page >= 0 && page < pageCount(); }
    ui::Rect pageFrame(int page) const;
    void storePageView(int page, std::shared_ptr<ui::View> pageView);
    void removeCachedPage(int page);
    void showPicture(ui::ImageView& imageView, std::optional<media::Image> picture) const;
    void requestPicture(int page, const std::shared_ptr<ui::ImageView>& imageView);
    void decodePictureOnWorker(int page, std::weak_ptr<ui::ImageView> imageView);
    void holdPictureRequests();
    void sendHeldPictureRequests(int nearPage);
    void lazyLoadPageViewsLater(int page);

    struct PictureRequest {
        int page = 0;
        std::weak_ptr<ui::ImageView> imageView;
    };

    std::vector<std::shared_ptr<ui::View>> pageViews_;
    int currentPage_ = 0;
    // While a window is being built, its pictures wait here to go to the worker together.
    std::optional<std::vector<PictureRequest>> heldRequests_;
    // The first window's neighbours wait for the first frame to be drawn.
    std::shared_ptr<base::Timer> neighboursTimer_;
};
