#pragma once

#include "catalogue/Background.h"
#include "catalogue/ScreenFrame.h"
#include "tests/platform/ui/TouchTestFixture.h"
#include "tests/support/AppFixture.h"
#include "workbench/paging/BackgroundScrollViewDelegate.h"
#include "workbench/paging/PicturePagingView.h"
#include "workbench/paging/ScreenFrameScrollViewDelegate.h"

#include <string>
#include <utility>
#include <vector>

namespace ui {
class ImageView;
}

namespace pagingtest {

// What the paging views reported: (record id, index) in order.
struct RecordingDelegate : BackgroundScrollViewDelegate, ScreenFrameScrollViewDelegate {
    void didSelectBackground(const Background& background, int index) override
    {
        picks.emplace_back(background.backgroundID(), index);
    }
    void didSelectScreenFrame(const ScreenFrame& screenFrame, int index) override
    {
        picks.emplace_back(screenFrame.frameID(), index);
    }
    std::vector<std::pair<int, int>> picks;
};

// A phone window on a virtual clock over a data folder of the test's own, whose resource folders
// hold real picture files.
class PagingTestFixture : public touchtest::TouchTestFixture {
protected:
    void SetUp() override;

    // count small JPEG backgrounds "bg<i>.jpg" with ids 100 + i, written to the background folder.
    std::vector<Background> writeBackgrounds(int count) const;
    // One PNG frame per height (0: a file that is no picture), ids 200 + i, in the frame folder.
    std::vector<ScreenFrame> writeFrames(const std::vector<int>& heights) const;

    static std::vector<int> builtPages(const PicturePagingView& view);
    static std::vector<int> pages(int first, int last);
    // The picture view of a built page.
    static ui::ImageView& pictureOf(const PicturePagingView& view, int page);
    static std::string backgroundPath(int index);

    // Lets the workers finish decoding while their results wait to be handed over on the main thread.
    static void letDecodesFinishUndelivered();

    // Drags one page's width towards the next page and lifts; fast enough to go on to it.
    void swipeToNextPage();

    RecordingDelegate delegate_;

private:
    testsupport::TemporaryFolder data_;
};

} // namespace pagingtest
