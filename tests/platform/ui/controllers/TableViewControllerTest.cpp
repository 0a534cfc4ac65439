/*
 * Checks how a table screen inside a navigation controller makes room for the bar. Under a
 * translucent bar the table fills the screen and its content is inset; below an opaque one the
 * table itself is moved down and needs no inset. ListScreen serves as both data source and
 * delegate, recording the chosen row.
 */
#include "tests/platform/ui/TouchTestFixture.h"

#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/TableViewController.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/tables/TableViewCell.h"

#include <optional>

using ui::IndexPath;
using ui::NavigationController;
using ui::TableView;

namespace {

// Twenty rows; remembers the row last chosen.
class ListScreen : public ui::TableViewController {
public:
    explicit ListScreen(bool fullScreen) { setWantsFullScreenLayout(fullScreen); }

    int numberOfRowsInSection(TableView&, int) override { return 20; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath&) override
    {
        // Reuses a cell when the table has one to spare and makes a new one otherwise.
        auto cell = table.dequeueReusableCellWithIdentifier("Cell");
        return cell ? cell : std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Cell");
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& indexPath) override { chosen = indexPath; }

    std::optional<IndexPath> chosen;
};

using TableViewControllerTest = touchtest::TouchTestFixture;

TEST_F(TableViewControllerTest, UnderATranslucentBarTheFirstRowStartsBelowTheBarAndScrollsOnUnderIt)
{
    auto list = std::make_shared<ListScreen>(true);
    NavigationController navigation(list);
    navigation.navigationBar().setBarStyle(ui::BarStyle::BlackTranslucent);
    window_->addSubview(navigation.view());
    auto& table = list->tableView();
    table.layoutIfNeeded();

    EXPECT_EQ(table.frame().minY(), 0);
    EXPECT_EQ(table.contentInset().top, 64);
    // The inset of 64 is the bar's bottom edge, 20 + 44; an offset of -64 puts the first row
    // exactly there.
    EXPECT_EQ(table.contentOffset().y, -64);
    // Screen y 86 with the offset of -64 is content y 22, inside row 0.
    tap({160, 64 + 22});
    ASSERT_TRUE(list->chosen);
    EXPECT_EQ(*list->chosen, (IndexPath{0, 0}));
    EXPECT_EQ(table.indexPathForSelectedRow(), (IndexPath{0, 0}));

    // Called by hand in place of a real return; it clears the selection.
    list->viewWillAppear(false); // coming back to the list
    EXPECT_FALSE(table.indexPathForSelectedRow());

    navigation.setNavigationBarHidden(true, false);
    // The offset follows the inset from -64 to 0, or a gap would stay above the first row.
    EXPECT_EQ(table.contentInset().top, 0);
    EXPECT_EQ(table.contentOffset().y, 0);
}

TEST_F(TableViewControllerTest, BelowAnOpaqueBarTheTableNeedsNoInset)
{
    auto list = std::make_shared<ListScreen>(false);
    NavigationController navigation(list);
    navigation.navigationBar().setBarStyle(ui::BarStyle::Black);
    window_->addSubview(navigation.view());

    // Starts at 64 and takes the remaining 480 - 64 = 416.
    EXPECT_EQ(list->tableView().frame(), (ui::Rect{{0, 64}, {320, 416}}));
    EXPECT_EQ(list->tableView().contentInset().top, 0);
}

} // namespace
