/*
 * Checks where a paging view of screen frames places each picture, what shows around it and which
 * frame it reports. The frame files differ in pixel height, which decides the placement once a
 * picture is decoded. Drags and page trimming are covered briefly.
 */
#include "platform/media/ImagePixels.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/ImageView.h"
#include "tests/workbench/paging/PagingTestFixture.h"
#include "workbench/paging/ScreenFrameScrollView.h"

#include <gtest/gtest.h>

#include <memory>

namespace pagingtest {
namespace {

using ui::Rect;

class ScreenFrameScrollViewTest : public PagingTestFixture {};

const Rect kFullScreen{{0, 0}, {320, 480}};
// Covers y from 115 to 385, leaving 115 points free above and 95 below on a phone page.
const Rect kBand{{0, 115}, {320, 270}};

TEST_F(ScreenFrameScrollViewTest, ThePictureHeightDecidesBetweenFullScreenAndBand)
{
    struct Case {
        int height;
        Rect frame;
    };
    // Of these heights only 480 and 960 fill the screen. 479 shows that one pixel less is enough
    // for the band, and 0, a file that cannot be decoded, also gets the band but no image.
    for (Case c : {Case{480, kFullScreen}, Case{960, kFullScreen}, Case{540, kBand}, Case{479, kBand},
                   Case{0, kBand}}) {
        SCOPED_TRACE(testing::Message() << "height " << c.height);
        // Page 0 is decoded at once, page 1 on the worker: both paths place it the same way.
        auto view = std::make_shared<ScreenFrameScrollView>(writeFrames({c.height, c.height}));
        view->loadScreenFrameViews();
        wait(PicturePagingView::kNeighbourDecodeDelay);
        for (int page : {0, 1}) {
            auto& picture = pictureOf(*view, page);
            EXPECT_EQ(picture.frame(), c.frame) << "page " << page;
            EXPECT_EQ(picture.image().has_value(), c.height > 0) << "page " << page;
            EXPECT_FALSE(view->pageViews()[std::size_t(page)]->backgroundColor());
        }
    }
}

TEST_F(ScreenFrameScrollViewTest, WhatLiesBelowShowsAroundABandFrame)
{
    auto below = std::make_shared<ui::View>(kFullScreen);
    below->setBackgroundColor(ui::Color{1, 0, 0, 1});
    auto view = std::make_shared<ScreenFrameScrollView>(writeFrames({540, 540}));
    view->setCurrentPage(1);
    // Page 1 is current, so it is decoded at once and the drawing has to respect a scrolled
    // offset.
    view->loadScreenFrameViews();
    below->addSubview(view);
    wait(PicturePagingView::kNeighbourDecodeDelay);

    ui::ImageContext picture(kFullScreen.size, true, 1);
    below->renderInContext(picture.context());
    QImage pixels = picture.image().pixels().image;
    // At scale 1 a pixel equals a point: y 50 and 430 lie outside the band and keep the red below,
    // while 240 lies inside it.
    EXPECT_EQ(pixels.pixel(160, 50), qRgb(255, 0, 0));
    EXPECT_EQ(pixels.pixel(160, 430), qRgb(255, 0, 0));
    EXPECT_NE(pixels.pixel(160, 240), qRgb(255, 0, 0));
}

TEST_F(ScreenFrameScrollViewTest, TheRestingPageIsReportedWithItsFrame)
{
    auto view = std::make_shared<ScreenFrameScrollView>(writeFrames({480, 540, 960}));
    view->setMyDelegate(&delegate_);
    view->loadScreenFrameViews();
    auto& shown = *add(std::move(view));

    swipeToNextPage();
    wait(1);
    EXPECT_EQ(shown.currentPage(), 1);
    EXPECT_EQ(delegate_.picks, (std::vector<std::pair<int, int>>{{201, 1}}));

    shown.setCurrentPage(2);
    shown.unloadScreenFrameViews();
    // The window of page 2 covers all three records, so trimming drops nothing.
    EXPECT_EQ(builtPages(shown), pages(0, 2));
}

} // namespace
} // namespace pagingtest
