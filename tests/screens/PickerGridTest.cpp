/*
 * Checks how the pickers lay out their thumbnails: rows and footer, slot positions on phone and
 * tablet, and the place of a frame inside its outline. The pickers are made directly over a seeded
 * catalogue, without launching the application, and rows are reached through the fixture's
 * helpers.
 */
#include "tests/screens/PickerFixture.h"

#include "common/CommonUtils.h"
#include "platform/base/Path.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/tables/TableView.h"
#include "screens/BGPickerViewController.h"
#include "screens/FramePickerViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace screenstest {
namespace {

using testsupport::TestDevice;

class PickerGridTest : public PickerFixture {};

// Rows of three thumbnails, then the footer with the count; the last thumbnail row may be short.
TEST_F(PickerGridTest, RowsHoldThreeThumbnailsAndEndWithTheCount)
{
    struct Case {
        int records;
        int rows;
        std::vector<std::size_t> slotsPerRow;
    };
    // The row count is the thumbnails divided by three, rounded up, plus one for the footer. Seven
    // give 3 + 1, six give 2 + 1 with no empty row between, and none leave the footer alone.
    for (const Case& c : {Case{7, 4, {3, 3, 1}}, Case{6, 3, {3, 3}}, Case{0, 1, {}}, Case{2, 2, {2}}}) {
        SCOPED_TRACE(c.records);
        seedCatalogue(c.records, c.records);
        // Made after the seeding, so that each case's pickers are built over its own catalogue.
        auto backgrounds = std::make_shared<BGPickerViewController>();
        auto frames = std::make_shared<FramePickerViewController>();
        struct Picker {
            ThumbnailPickerViewController& controller;
            std::string footer;
        };
        for (const Picker& picker : {Picker{*backgrounds, "Total " + std::to_string(c.records) + " skins"},
                                     Picker{*frames, "Total " + std::to_string(c.records) + " frames"}}) {
            ui::TableView& table = picker.controller.tableView();
            ASSERT_EQ(picker.controller.numberOfRowsInSection(table, 0), c.rows);
            for (std::size_t row = 0; row < c.slotsPerRow.size(); ++row)
                EXPECT_EQ(rowContent(picker.controller, static_cast<int>(row))->subviews().size(), c.slotsPerRow[row]);
            // The footer is always the last row, and its content is a label where the other rows
            // hold slots.
            auto* footer = dynamic_cast<ui::Label*>(rowContent(picker.controller, c.rows - 1));
            ASSERT_NE(footer, nullptr);
            EXPECT_EQ(footer->text(), picker.footer);
        }
    }
}

TEST_F(PickerGridTest, SlotsShareTheScreenWidthEvenly)
{
    struct Case {
        TestDevice device;
        float padding;
        std::vector<float> slotX;
    };
    // Three slots of 100 leave four equal gaps. On the phone (320 - 300) / 4 = 5, so slots start
    // at 5, 110 and 215; on the tablet (768 - 300) / 4 = 117, so they start at 117, 334 and 551.
    for (const Case& c : {Case{TestDevice::Phone, 5, {5, 110, 215}}, Case{TestDevice::Tablet, 117, {117, 334, 551}}}) {
        seedCatalogue(4, 0, c.device);
        auto picker = std::make_shared<BGPickerViewController>();
        EXPECT_FLOAT_EQ(picker->thumbPadding(), c.padding);
        EXPECT_FLOAT_EQ(picker->tableView().rowHeight(), c.padding + 150);
        ui::View* row = rowContent(*picker, 0);
        ASSERT_EQ(row->subviews().size(), 3u);
        // Half of the padding lies above the thumbnails and half below, which is why the row
        // height is 150 plus one padding.
        EXPECT_EQ(row->frame(), (ui::Rect{{0, c.padding * 0.5f}, {CommonUtils::getScreenFrame().size.width, 150}}));
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(row->subviews()[i]->frame(), (ui::Rect{{c.slotX[i], 0}, {100, 150}}));
    }
}

// A full-screen frame's thumbnail (150 high) drops 5.5 points to meet the outline's screen.
TEST_F(PickerGridTest, FullScreenFrameThumbnailSitsLower)
{
    seedCatalogue(0, 2);
    std::string thumbnails = base::Path::join(CommonUtils::frameResPath(), "thumbnails");
    // The thumbnails are written after seeding, which clears the folders, and before the picker is
    // made. Only the first has the full height of 150.
    writePicture(base::Path::join(thumbnails, "frame01.png"), 100, 150);
    writePicture(base::Path::join(thumbnails, "frame02.png"), 100, 100);
    auto picker = std::make_shared<FramePickerViewController>();
    for (int index : {0, 1}) {
        ui::Button* button = thumbnailButton(*picker, index);
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->subviews().size(), 2u) << "thumbnail and outline";
        auto* thumb = dynamic_cast<ui::ImageView*>(button->subviews()[0].get());
        ASSERT_TRUE(thumb && thumb->image());
        EXPECT_EQ(thumb->contentMode(), ui::ContentMode::ScaleAspectFit);
        // The centre of a slot 150 high is 75, and the full-screen frame sits 5.5 lower, at 80.5.
        // The other one stays at the centre.
        EXPECT_FLOAT_EQ(thumb->center().y, index == 0 ? 80.5f : 75);
        auto* outline = dynamic_cast<ui::ImageView*>(button->subviews()[1].get());
        ASSERT_TRUE(outline && outline->image());
        EXPECT_EQ(outline->frame().origin, (ui::Point{0, 0}));
    }
}

} // namespace
} // namespace screenstest
