/*
 * Checks how a scroll view of background pictures builds, fills, replaces and drops its pages,
 * with the current page decoded at once and its neighbours later. A typical test writes picture
 * files, sets the current page and then loads, so that the window of up to five pages on either
 * side is built around the right page. It then drags, or calls the scroll callbacks directly, and
 * uses waits to let delayed loads and decoded pictures arrive. Results are read from the page
 * list, the subviews and the recording delegate.
 */
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "tests/workbench/paging/PagingTestFixture.h"
#include "workbench/paging/BackgroundScrollView.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace pagingtest {
namespace {

using ui::Point;
using ui::Rect;
using ui::Size;

class BackgroundScrollViewTest : public PagingTestFixture {
protected:
    // Made, placed in the window and loaded at the index, as the main screen does.
    BackgroundScrollView& openAt(int count, int index)
    {
        // The page must be set before the load, which builds the pages around it. The pointer is
        // moved into the window, so the returned reference does not keep the view alive.
        auto view = std::make_shared<BackgroundScrollView>(writeBackgrounds(count));
        view->setMyDelegate(&delegate_);
        view->setCurrentPage(index);
        view->loadBackgroundViews();
        return *add(std::move(view));
    }

    // The equal counts catch a replaced or dropped page still left among the subviews; the lookup
    // catches a built page that was never added. Neither check would be enough alone.
    static void expectOneSubviewPerBuiltPage(const BackgroundScrollView& view)
    {
        std::set<const ui::View*> inTree;
        for (const auto& subview : view.subviews())
            inTree.insert(subview.get());
        EXPECT_EQ(view.subviews().size(), builtPages(view).size());
        for (int page : builtPages(view))
            EXPECT_TRUE(inTree.count(view.pageViews()[std::size_t(page)].get())) << "page " << page;
    }
};

TEST_F(BackgroundScrollViewTest, IsAFullScreenPagingViewOfItsOwn)
{
    auto view = std::make_shared<BackgroundScrollView>(writeBackgrounds(20));
    EXPECT_EQ(view->frame(), (Rect{{0, 0}, {320, 480}}));
    EXPECT_EQ(view->contentSize(), (Size{20 * 320, 480}));
    EXPECT_TRUE(view->isPagingEnabled());
    EXPECT_TRUE(view->isScrollEnabled());
    EXPECT_FALSE(view->showsHorizontalScrollIndicator());
    EXPECT_FALSE(view->showsVerticalScrollIndicator());
    EXPECT_EQ(view->delegate(), view.get());
    EXPECT_FALSE(view->backgroundColor());
    EXPECT_EQ(view->pageViews().size(), 20u);
    // Before any load the 20 page slots exist but are all null, so the list size gives the record
    // count, not the number of built pages.
    EXPECT_TRUE(builtPages(*view).empty());
}

TEST_F(BackgroundScrollViewTest, FirstLoadBuildsTheWindowWithOnlyTheCurrentPictureDecodedAtOnce)
{
    struct Case {
        int count;
        int index;
        int first;
        int last;
    };
    // The window reaches five pages each way and is cut at the ends: 12 gives 7 to 17, 2 gives 0
    // to 7 instead of -3 to 7, and 19 stops at 19 instead of 24.
    for (Case c : {Case{20, 12, 7, 17}, Case{20, 2, 0, 7}, Case{20, 19, 14, 19}, Case{1, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.count << " records at " << c.index);
        window_->setRootView(nullptr);
        auto& view = openAt(c.count, c.index);

        EXPECT_EQ(builtPages(view), pages(c.first, c.last));
        expectOneSubviewPerBuiltPage(view);
        EXPECT_EQ(view.contentOffset(), (Point{float(c.index) * 320, 0}));
        for (int page = c.first; page <= c.last; ++page) {
            const auto& pageView = *view.pageViews()[std::size_t(page)];
            EXPECT_EQ(pageView.frame(), (Rect{{float(page) * 320, 0}, {320, 480}}));
            EXPECT_FALSE(pageView.backgroundColor());
            EXPECT_EQ(pictureOf(view, page).frame(), (Rect{{0, 0}, {320, 480}}));
            // Only the page on screen waited for its file.
            EXPECT_EQ(pictureOf(view, page).image().has_value(), page == c.index) << "page " << page;
        }

        // The neighbours' pictures are due only after this delay. Comparing source paths
        // afterwards proves that each page got its own file, since the files hold identical bytes.
        wait(PicturePagingView::kNeighbourDecodeDelay);
        for (int page = c.first; page <= c.last; ++page) {
            const auto& picture = pictureOf(view, page).image();
            ASSERT_TRUE(picture) << "page " << page;
            EXPECT_EQ(picture->source(), backgroundPath(page));
        }
        // Placing the view at a page from code is not a choice by the user, so nothing is
        // reported.
        EXPECT_TRUE(delegate_.picks.empty());
        view.removeFromSuperview();
    }
}

TEST_F(BackgroundScrollViewTest, PagesTakeTheScreenSizeOfATablet)
{
    // The screen has to change before the view is made, because the constructor is given only the
    // records and takes its size from the main screen. The page width follows: page 2 starts at 2
    // * 768 = 1536.
    ui::Screen::setMainScreen(ui::Screen::tablet());
    auto view = std::make_shared<BackgroundScrollView>(writeBackgrounds(3));
    view->setCurrentPage(1);
    view->loadBackgroundViews();

    EXPECT_EQ(view->frame(), (Rect{{0, 0}, {768, 1024}}));
    EXPECT_EQ(view->contentSize(), (Size{3 * 768, 1024}));
    EXPECT_EQ(view->pageViews()[2]->frame(), (Rect{{2 * 768, 0}, {768, 1024}}));
    EXPECT_EQ(pictureOf(*view, 2).frame(), (Rect{{0, 0}, {768, 1024}}));
    EXPECT_EQ(view->contentOffset(), (Point{768, 0}));
}

TEST_F(BackgroundScrollViewTest, DragEndLoadsTheWindowOfTheLiftPageAfterTheTouchAndReportsTheRestingPage)
{
    auto& view = openAt(20, 2);
    wait(PicturePagingView::kNeighbourDecodeDelay);

    // The swipe moves the content 280 points, from offset 640 to 920. That is 2.875 pages, so the
    // lift is already over page 3 and the later load reaches page 3 + 5 = 8.
    swipeToNextPage();
    // The lift itself builds nothing: the load runs after the touch handling.
    EXPECT_EQ(builtPages(view), pages(0, 7));

    wait(1);
    EXPECT_EQ(builtPages(view), pages(0, 8));
    ASSERT_TRUE(pictureOf(view, 8).image());
    EXPECT_EQ(pictureOf(view, 8).image()->source(), backgroundPath(8));
    EXPECT_EQ(view.currentPage(), 3);
    EXPECT_EQ(view.contentOffset(), (Point{3 * 320, 0}));
    EXPECT_EQ(delegate_.picks, (std::vector<std::pair<int, int>>{{103, 3}}));

    // Slowly all the way back: the finger lifts over page 0.
    drag(1, {10, 240}, {10 + 3 * 320 - 40, 240}, 60, false);
    // The finger has travelled 920 points, taking the offset from 960 to 40, which is nearest to
    // page 0. Resting before the lift removes the fling, so the position alone decides the page.
    // The window of page 0 ends at 5, yet pages 6 to 8 stay, because a drag only adds pages.
    wait(0.3);
    up(1, {10 + 3 * 320 - 40, 240});
    wait(1);
    EXPECT_EQ(builtPages(view), pages(0, 8));
    expectOneSubviewPerBuiltPage(view);
    EXPECT_EQ(view.currentPage(), 0);
    EXPECT_EQ(view.contentOffset(), (Point{0, 0}));
    EXPECT_EQ(delegate_.picks, (std::vector<std::pair<int, int>>{{103, 3}, {100, 0}}));
}

TEST_F(BackgroundScrollViewTest, DragReleasedOverTheSamePageLoadsItsWindowButReportsNothing)
{
    auto view = std::make_shared<BackgroundScrollView>(writeBackgrounds(20));
    view->setMyDelegate(&delegate_);
    view->setCurrentPage(12);
    // Builds page 12 alone, so that the pages around it can only come from the drag that follows.
    view->loadPageView(12, true);
    auto& shown = *add(std::move(view));
    EXPECT_EQ(builtPages(shown), pages(12, 12));

    // Sixty points move the offset from 3840 to 3900, about 12.2 pages, so page 12 is still the
    // nearest and the view settles back on it.
    drag(1, {200, 240}, {140, 240}, 10, false);
    wait(0.3); // the finger rests before it lifts: no fling
    up(1, {140, 240});
    wait(1);

    EXPECT_EQ(builtPages(shown), pages(7, 17));
    expectOneSubviewPerBuiltPage(shown);
    EXPECT_EQ(shown.contentOffset(), (Point{12 * 320, 0}));
    EXPECT_EQ(shown.currentPage(), 12);
    EXPECT_TRUE(delegate_.picks.empty());
}

TEST_F(BackgroundScrollViewTest, OverlappingWindowLoadsMakeOneViewPerPage)
{
    auto& view = openAt(20, 2);
    // Two drag ends whose loads are both still waiting, and a direct load in between.
    view.setContentOffset(Point{3 * 320, 0});
    view.scrollViewDidEndDragging(view, true);
    view.setContentOffset(Point{4 * 320, 0});
    view.scrollViewDidEndDragging(view, false);
    // Builds up to page 4 + 5 = 9 before the waiting loads for pages 3 and 4 run. Those must then
    // find their pages built and skip them; otherwise pages would be made twice.
    view.lazyLoadPageViews(4);
    EXPECT_EQ(builtPages(view), pages(0, 9));
    std::vector<const ui::View*> firstViews;
    for (const auto& pageView : view.pageViews())
        firstViews.push_back(pageView.get());

    wait(PicturePagingView::kNeighbourDecodeDelay);
    EXPECT_EQ(builtPages(view), pages(0, 9));
    expectOneSubviewPerBuiltPage(view);
    for (std::size_t page = 0; page < firstViews.size(); ++page)
        EXPECT_EQ(view.pageViews()[page].get(), firstViews[page]) << "page " << page << " was built again";
    for (int page : pages(0, 9))
        EXPECT_TRUE(pictureOf(view, page).image()) << "page " << page;
}

TEST_F(BackgroundScrollViewTest, LoadingABuiltPageAgainReplacesIt)
{
    auto& view = openAt(20, 12);
    // Holding the old view keeps it alive after its replacement, so its address cannot be reused
    // and its missing superview can still be checked.
    std::shared_ptr<ui::View> old = view.pageViews()[13];
    // The first view's picture is now decoded but still undelivered, so the page is replaced while
    // a result for its predecessor is pending. The new view must still end up with its own
    // picture.
    letDecodesFinishUndelivered();
    view.loadPageView(13, false);

    EXPECT_NE(view.pageViews()[13], old);
    EXPECT_EQ(old->superview(), nullptr);
    expectOneSubviewPerBuiltPage(view);
    wait(PicturePagingView::kNeighbourDecodeDelay);
    ASSERT_TRUE(pictureOf(view, 13).image());
    EXPECT_EQ(pictureOf(view, 13).image()->source(), backgroundPath(13));
}

TEST_F(BackgroundScrollViewTest, TrimmingKeepsOnlyTheWindowOfThePageOnScreen)
{
    auto view = std::make_shared<BackgroundScrollView>(writeBackgrounds(40));
    view->setCurrentPage(30);
    view->loadPageView(30, true);
    // The three windows are 17 to 27, 25 to 35 and 33 to 39, the last cut at the end of the 40
    // records. Together they build 17 to 39 without a gap.
    for (int page : {22, 30, 38})
        view->lazyLoadPageViews(page);
    ASSERT_EQ(builtPages(*view), pages(17, 39));
    // Page 24 lies just outside the window of page 30, which is 25 to 35 and holds 11 pages.
    std::shared_ptr<ui::View> dropped = view->pageViews()[24];

    // Their pictures are decoded but not handed over yet.
    letDecodesFinishUndelivered();
    view->unloadBackgroundViews();
    EXPECT_EQ(builtPages(*view), pages(25, 35));
    EXPECT_EQ(view->subviews().size(), 11u);
    EXPECT_EQ(dropped->superview(), nullptr);

    wait(PicturePagingView::kNeighbourDecodeDelay);
    EXPECT_EQ(builtPages(*view), pages(25, 35));
    for (int page : pages(25, 35))
        EXPECT_TRUE(pictureOf(*view, page).image()) << "page " << page;
}

TEST_F(BackgroundScrollViewTest, NoRecordsBuildNothingAndADragLoadsNothing)
{
    auto& view = openAt(0, 0);
    EXPECT_EQ(view.contentSize().width, 0);
    EXPECT_TRUE(view.pageViews().empty());
    EXPECT_TRUE(view.subviews().empty());

    swipeToNextPage();
    // The callbacks are also called directly, so that they meet an empty page list whatever the
    // swipe itself triggered.
    view.scrollViewDidEndDragging(view, false);
    view.scrollViewDidEndDecelerating(view);
    view.lazyLoadPageViews(0);
    wait(1);
    EXPECT_TRUE(view.subviews().empty());
    EXPECT_TRUE(delegate_.picks.empty());
}

TEST_F(BackgroundScrollViewTest, NewRecordsDropTheBuiltPages)
{
    auto& view = openAt(20, 12);
    auto fewer = writeBackgrounds(4);
    letDecodesFinishUndelivered();
    view.setBackgrounds(fewer);
    EXPECT_EQ(view.contentSize(), (Size{4 * 320, 480}));
    EXPECT_EQ(view.pageViews().size(), 4u);
    EXPECT_TRUE(view.subviews().empty());

    // Pictures of the pages dropped must not come back.
    wait(PicturePagingView::kNeighbourDecodeDelay);
    EXPECT_TRUE(view.subviews().empty());
    // Page 12 no longer exists among four records, so a valid page is chosen before loading. Its
    // window of 0 to 6 is cut to 0 to 3.
    view.setCurrentPage(1);
    view.loadBackgroundViews();
    EXPECT_EQ(builtPages(view), pages(0, 3));
}

TEST_F(BackgroundScrollViewTest, AViewDroppedBeforeItsPicturesArriveIsLeftAlone)
{
    auto view = std::make_shared<BackgroundScrollView>(writeBackgrounds(20));
    view->setCurrentPage(12);
    view->loadBackgroundViews();
    std::weak_ptr<ui::View> pageView = view->pageViews()[13];
    letDecodesFinishUndelivered();
    view.reset();
    // Expiry shows that a pending picture does not own its page view. The wait then delivers the
    // results with the view gone; there is nothing left to compare, so the test only has to get
    // through it.
    EXPECT_TRUE(pageView.expired());
    wait(PicturePagingView::kNeighbourDecodeDelay);
}

} // namespace
} // namespace pagingtest
