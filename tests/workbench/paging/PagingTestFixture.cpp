/*
 * Prepares the screen, folders and picture files that the paging tests run on, and offers helpers
 * to read pages and drive the view. Setup runs before each test; the writers then return records
 * whose files already exist on disk, ready to be handed to a view.
 */
#include "tests/workbench/paging/PagingTestFixture.h"

#include "common/CommonUtils.h"
#include "platform/base/BackgroundActivity.h"
#include "platform/base/FileManager.h"
#include "platform/base/Path.h"
#include "platform/base/StandardPaths.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "tests/support/TestPictures.h"

#include <numeric>

namespace pagingtest {

void PagingTestFixture::SetUp()
{
    TouchTestFixture::SetUp();
    // Set for every test, so that one that switches to a tablet does not affect the next. The
    // documents directory must be set before the resource folders below are created inside it.
    ui::Screen::setMainScreen(ui::Screen::phone());
    base::StandardPaths::setDocumentsDirectory(data_.path());
    base::FileManager::createDirectory(CommonUtils::backgroundResPath(), true);
    base::FileManager::createDirectory(CommonUtils::frameResPath(), true);
}

std::vector<Background> PagingTestFixture::writeBackgrounds(int count) const
{
    std::vector<Background> backgrounds;
    std::string jpeg = testsupport::jpegBytes(8, 12);
    for (int i = 0; i < count; ++i) {
        Background background;
        // Ids start at 100 so that an id and an index cannot be confused: page 3 is reported as
        // (103, 3).
        background.setBackgroundID(100 + i);
        background.setFilename("bg" + std::to_string(i) + ".jpg");
        background.setThumbnail(background.filename());
        testsupport::writeFile(backgroundPath(i), jpeg);
        backgrounds.push_back(background);
    }
    return backgrounds;
}

std::vector<ScreenFrame> PagingTestFixture::writeFrames(const std::vector<int>& heights) const
{
    std::vector<ScreenFrame> frames;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        ScreenFrame frame;
        frame.setFrameID(200 + int(i));
        frame.setFilename("frame" + std::to_string(i) + ".png");
        frame.setThumbnail(frame.filename());
        std::string bytes = heights[i] > 0 ? testsupport::pngBytes(4, heights[i], false) : "not a picture";
        testsupport::writeFile(base::Path::join(CommonUtils::frameResPath(), frame.filename()), bytes);
        frames.push_back(frame);
    }
    return frames;
}

std::vector<int> PagingTestFixture::builtPages(const PicturePagingView& view)
{
    std::vector<int> built;
    for (std::size_t page = 0; page < view.pageViews().size(); ++page) {
        if (view.pageViews()[page])
            built.push_back(int(page));
    }
    return built;
}

// Both ends are included: pages(7, 17) has 11 entries. The last page must not be below the first.
std::vector<int> PagingTestFixture::pages(int first, int last)
{
    std::vector<int> range(std::size_t(last - first + 1));
    std::iota(range.begin(), range.end(), first);
    return range;
}

// The page must already be built. A failed expectation does not stop here, because a function
// returning a reference cannot use a fatal assertion.
ui::ImageView& PagingTestFixture::pictureOf(const PicturePagingView& view, int page)
{
    const auto& pageView = view.pageViews().at(std::size_t(page));
    EXPECT_TRUE(pageView && pageView->subviews().size() == 1) << "page " << page;
    return dynamic_cast<ui::ImageView&>(*pageView->subviews().at(0));
}

std::string PagingTestFixture::backgroundPath(int index)
{
    return base::Path::join(CommonUtils::backgroundResPath(), "bg" + std::to_string(index) + ".jpg");
}

void PagingTestFixture::letDecodesFinishUndelivered()
{
    // A fatal failure leaves only this helper; the calling test goes on.
    ASSERT_TRUE(base::BackgroundActivity::waitUntilIdle(std::chrono::seconds(10)));
}

void PagingTestFixture::swipeToNextPage()
{
    // Moves 280 of the 320 points of a phone page to the left. Without a final false, drag also
    // lifts the finger.
    drag(1, {300, 240}, {20, 240}, 10);
}

} // namespace pagingtest
