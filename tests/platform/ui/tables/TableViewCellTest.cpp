/*
 * Checks the geometry, colours and fades of a single table cell, with no table around it. A
 * fixture helper builds a cell of a given style and size, fills its labels and lays it out; each
 * test then changes the cell and compares frames, text colours, subview order or alpha. Geometry
 * changes are followed by layoutIfNeeded before the frames are read, while selection looks are
 * read straight after the setter. The fade test also depends on the virtual clock the fixture
 * installs, which it moves forward through the main run loop.
 */
#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/VirtualClock.h"
#include "platform/media/Image.h"
#include "platform/ui/AnimatingViews.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/tables/TableViewCell.h"
#include "tests/platform/ui/DrawingProbe.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using ui::Color;
using ui::Rect;
using ui::Size;
using ui::TableViewCell;
using ui::TableViewCellStyle;

class TableViewCellTest : public ::testing::Test {
protected:
    void SetUp() override { base::Clock::setCurrent(clock_); }
    void TearDown() override
    {
        // The run loop and the animating views are shared by the whole process, so a fade left
        // running by one test would otherwise reach the next. Both are emptied while this test's
        // clock is still the current one.
        base::RunLoop::main().reset();
        ui::AnimatingViews::clear();
        base::Clock::setCurrent(nullptr);
    }

    // A row of a plain phone table, laid out.
    std::shared_ptr<TableViewCell> cell(TableViewCellStyle style, Size size = {320, 44})
    {
        auto made = std::make_shared<TableViewCell>(style, "cell");
        made->setFrame({{0, 0}, size});
        made->textLabel()->setText("Title");
        // The Default style has no detail label and returns null here, so the helper works for
        // every style the tests use.
        if (auto* detail = made->detailTextLabel())
            detail->setText("Detail");
        // Starts each test from a settled layout, so a later layoutIfNeeded shows what the test's
        // own change caused.
        made->layoutIfNeeded();
        return made;
    }

    probe::BuildBundle bundle_; // for the fonts' metrics
    std::shared_ptr<base::VirtualClock> clock_ = std::make_shared<base::VirtualClock>(100);
};

TEST_F(TableViewCellTest, LabelsAreLaidOutByTheStyle)
{
    auto plain = cell(TableViewCellStyle::Default);
    EXPECT_EQ(plain->detailTextLabel(), nullptr);
    EXPECT_EQ(plain->textLabel()->font(), ui::Font::boldSystemFontOfSize(20));
    // The row is 320 wide with a margin of 10 on each side, which leaves 300 for the title.
    EXPECT_EQ(plain->textLabel()->frame(), (Rect{{10, 0}, {300, 44}})); // its text centred in the row
    EXPECT_EQ(plain->contentView()->frame(), (Rect{{0, 0}, {320, 44}}));

    auto value = cell(TableViewCellStyle::Value1);
    Rect title = value->textLabel()->frame();
    Rect detail = value->detailTextLabel()->frame();
    EXPECT_EQ(value->detailTextLabel()->textColor(), ui::palette::secondaryText);
    EXPECT_EQ(value->detailTextLabel()->font(), ui::Font::systemFontOfSize(17));
    EXPECT_EQ(detail.maxX(), 310);
    // The detail gets at least its natural width, so it is the title that must give way when the
    // two compete for the row.
    EXPECT_GE(detail.width(), value->detailTextLabel()->sizeThatFits({}).width);
    EXPECT_EQ(title.minX(), 10);
    EXPECT_LE(title.maxX(), detail.minX() - 10);

    auto subtitle = cell(TableViewCellStyle::Subtitle, {320, 60});
    title = subtitle->textLabel()->frame();
    detail = subtitle->detailTextLabel()->frame();
    EXPECT_EQ(subtitle->detailTextLabel()->font(), ui::Font::systemFontOfSize(14));
    EXPECT_EQ(title.minX(), 10);
    EXPECT_EQ(detail.minX(), 10);
    EXPECT_LT(title.midY(), 30);
    EXPECT_GT(detail.midY(), 30);
    EXPECT_LE(title.maxY(), detail.minY());
    // The space above the title equals the space below the detail, give or take a point.
    EXPECT_NEAR(title.minY(), 60 - detail.maxY(), 1); // the pair centred in the row

    auto withPicture = cell(TableViewCellStyle::Default);
    // 60 pixels at scale 2 make a picture of 30 points. In a 44-point row it sits at y = (44 - 30)
    // / 2 = 7, and the title starts at 10 + 30 + 10 = 50.
    auto picture = media::Image::fromData(testsupport::pngBytes(60, 60, false), 2);
    ASSERT_TRUE(picture);
    withPicture->imageView()->setImage(*picture);
    withPicture->setNeedsLayout();
    withPicture->layoutIfNeeded();
    EXPECT_EQ(withPicture->imageView()->frame(), (Rect{{10, 7}, {30, 30}}));
    EXPECT_EQ(withPicture->textLabel()->frame().minX(), 50);
}

// What the data source sets after the cell was laid out (a picture loaded later, a value that
// changed) is laid out at the next layout without anyone asking for it.
TEST_F(TableViewCellTest, ContentChangedAfterTheCellIsShownIsLaidOutAgain)
{
    auto withPicture = cell(TableViewCellStyle::Default);
    auto picture = media::Image::fromData(testsupport::pngBytes(60, 60, false), 2);
    ASSERT_TRUE(picture);
    // Unlike the style test, nothing calls setNeedsLayout here: setting the picture must itself
    // mark the cell, or layoutIfNeeded would leave the old frames.
    withPicture->imageView()->setImage(*picture);
    withPicture->layoutIfNeeded();
    EXPECT_EQ(withPicture->imageView()->frame(), (Rect{{10, 7}, {30, 30}}));
    EXPECT_EQ(withPicture->textLabel()->frame().minX(), 50);
    withPicture->imageView()->setImage(std::nullopt);
    withPicture->layoutIfNeeded();
    EXPECT_EQ(withPicture->textLabel()->frame().minX(), 10);

    struct Case {
        std::string name;
        std::function<void(ui::Label&)> change;
    };
    const std::vector<Case> changes = {
        {"a longer value", [](ui::Label& detail) { detail.setText("A much longer value"); }},
        {"a larger font", [](ui::Label& detail) { detail.setFont(ui::Font::systemFontOfSize(24)); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // A fresh cell for each change, so the width measured before it is that of the short value
        // in the default font.
        auto value = cell(TableViewCellStyle::Value1);
        float before = value->detailTextLabel()->frame().width();
        change(*value->detailTextLabel());
        value->layoutIfNeeded();
        Rect detail = value->detailTextLabel()->frame();
        EXPECT_GT(detail.width(), before);
        EXPECT_GE(detail.width(), value->detailTextLabel()->sizeThatFits({}).width);
        // The right edge stays at 320 - 10 = 310, so the detail grows to the left and the title
        // has to end sooner.
        EXPECT_EQ(detail.maxX(), 310);
        EXPECT_LE(value->textLabel()->frame().maxX(), detail.minX() - 10);
    }
}

// The content view ends where the accessory begins, 10 points from the right edge.
TEST_F(TableViewCellTest, TheAccessoryTakesTheRightEndAndAnAccessoryViewReplacesTheType)
{
    auto row = cell(TableViewCellStyle::Default, {300, 120});
    row->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    row->layoutIfNeeded();
    // The accessory is the last subview. This raw pointer is read again after the mark has left
    // the row, so the cell has to keep the mark alive while another view replaces it.
    ui::View* mark = row->subviews().back().get();
    EXPECT_EQ(mark->frame().maxX(), 290);
    EXPECT_NEAR(mark->frame().midY(), 60, 0.5);
    EXPECT_EQ(row->contentView()->frame(), (Rect{{0, 0}, {mark->frame().minX(), 120}}));

    auto field = std::make_shared<ui::View>(Rect{{0, 0}, {200, 100}});
    row->setAccessoryView(field);
    row->layoutIfNeeded();
    // x = 300 - 10 - 200 = 90 and y = (120 - 100) / 2 = 10; the content view then ends at 90.
    EXPECT_EQ(field->frame(), (Rect{{90, 10}, {200, 100}}));
    EXPECT_EQ(mark->superview(), nullptr);
    EXPECT_EQ(row->contentView()->frame(), (Rect{{0, 0}, {90, 120}}));

    // The accessory type was not changed meanwhile, so clearing the view brings back the very same
    // mark object.
    row->setAccessoryView(nullptr);
    row->layoutIfNeeded();
    EXPECT_EQ(field->superview(), nullptr);
    EXPECT_EQ(mark->superview(), row.get());
}

TEST_F(TableViewCellTest, TheSelectionLookFollowsTheStyleAndFadesWhenDeselectedAnimated)
{
    struct Case {
        ui::TableViewCellSelectionStyle style;
        float alpha;
        Color text;
    };
    using Style = ui::TableViewCellSelectionStyle;
    // With None the row still becomes selected, but its background stays at alpha 0 and its text
    // stays black.
    const Case cases[] = {
        {Style::Blue, 1, Color::white()},
        {Style::Gray, 1, Color::black()},
        {Style::None, 0, Color::black()},
    };
    for (const auto& [style, alpha, text] : cases) {
        SCOPED_TRACE(int(style));
        auto row = cell(TableViewCellStyle::Value1);
        // Red differs from the style's own detail colour, so the check at the end tells a restored
        // colour from a reset to the default.
        row->detailTextLabel()->setTextColor(Color::red());
        row->setSelectionStyle(style);
        ui::View& selected = *row->selectedBackgroundView();
        EXPECT_EQ(selected.alpha(), 0);

        row->setSelected(true);
        EXPECT_EQ(selected.alpha(), alpha);
        EXPECT_EQ(row->textLabel()->textColor(), text);
        // Selection is dropped before the highlight is set, so the alpha checked next comes from
        // the highlight alone.
        row->setSelected(false);
        row->setHighlighted(true);
        EXPECT_EQ(selected.alpha(), alpha);
        row->setHighlighted(false);
        EXPECT_EQ(row->textLabel()->textColor(), Color::black());
        EXPECT_EQ(row->detailTextLabel()->textColor(), Color::red()); // the application's colour comes back
    }

    auto row = cell(TableViewCellStyle::Default);
    ui::View& selected = *row->selectedBackgroundView();
    row->setSelected(true);
    row->setSelected(false, true);
    // The alpha takes its final value at once; the fade shows in presentation(), which is on its
    // way halfway through the duration.
    EXPECT_EQ(selected.alpha(), 0);
    base::RunLoop::main().advance(*clock_, TableViewCell::kDeselectionDuration / 2);
    EXPECT_GT(selected.presentation().alpha, 0.1f);
    EXPECT_LT(selected.presentation().alpha, 0.9f);
    // One and a half durations have now passed, so the fade is over.
    base::RunLoop::main().advance(*clock_, TableViewCell::kDeselectionDuration);
    EXPECT_EQ(selected.presentation().alpha, 0);

    row->setSelected(true);
    row->setHighlighted(true);
    // Reuse must clear both states, and the look with them, without a fade.
    row->prepareForReuse();
    EXPECT_FALSE(row->isSelected());
    EXPECT_FALSE(row->isHighlighted());
    EXPECT_EQ(selected.alpha(), 0);
}

// Colours the application sets on the labels while the row shows white on blue are its own:
// they stay when the selection or the highlight goes. A label it left alone gets its colour back.
TEST_F(TableViewCellTest, AColourSetWhileTheRowIsSelectedIsKeptWhenTheSelectionGoes)
{
    for (bool highlight : {false, true}) {
        SCOPED_TRACE(highlight);
        auto row = cell(TableViewCellStyle::Subtitle, {320, 60});
        // Runs the same steps once through selection and once through the highlight, since both
        // turn the labels white.
        auto press = [&](bool on) { highlight ? row->setHighlighted(on) : row->setSelected(on); };
        press(true);
        ASSERT_EQ(row->detailTextLabel()->textColor(), Color::white());
        row->detailTextLabel()->setTextColor(Color::red());
        press(false);
        EXPECT_EQ(row->detailTextLabel()->textColor(), Color::red());
        EXPECT_EQ(row->textLabel()->textColor(), ui::palette::primaryText);

        press(true); // and the next selection saves the new colour
        EXPECT_EQ(row->detailTextLabel()->textColor(), Color::white());
        press(false);
        EXPECT_EQ(row->detailTextLabel()->textColor(), Color::red());
    }
}

// The application's own backgrounds take the defaults' places: behind the content, the selected
// one over the plain one.
TEST_F(TableViewCellTest, ReplacedBackgroundsTakeTheDefaultsPlaces)
{
    auto row = cell(TableViewCellStyle::Default);
    auto clear = std::make_shared<ui::View>();
    auto chosen = std::make_shared<ui::View>();
    row->setBackgroundView(clear);
    row->setSelectedBackgroundView(chosen);
    row->layoutIfNeeded();
    const auto& order = row->subviews();
    // Stops the test before the indexing below could run past the end.
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], clear);
    EXPECT_EQ(order[1], chosen);
    EXPECT_EQ(order[2].get(), row->contentView());
    // The view was made without a frame; layout stretches it over the whole row.
    EXPECT_EQ(clear->frame(), row->bounds());
    EXPECT_EQ(chosen->alpha(), 0);
    row->setSelected(true);
    EXPECT_EQ(chosen->alpha(), 1);

    row->setBackgroundView(nullptr);
    row->setSelectedBackgroundView(nullptr);
    row->setSelected(false);
    // With both views set to null no background is left behind the content, and deselecting
    // afterwards must cope with there being none.
    EXPECT_EQ(row->subviews().front().get(), row->contentView());
}

} // namespace
