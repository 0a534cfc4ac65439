#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/tables/TableViewCell.h"
#include "platform/ui/tables/TableViewSectionHeader.h"
#include "tests/platform/ui/TouchTestFixture.h"
#include "tests/platform/ui/tables/RecordingTableSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using tabletest::RecordingTableSource;
using ui::IndexPath;
using ui::Point;
using ui::Rect;
using ui::TableView;
using ui::TableViewCell;
using ui::TableViewStyle;

class TableViewTest : public touchtest::TouchTestFixture {
protected:
    // A table filling the window, laid out as before a frame.
    TableView& show(RecordingTableSource& source, TableViewStyle style = TableViewStyle::Plain)
    {
        auto table = std::make_shared<TableView>(Rect{{0, 0}, {320, 480}}, style);
        table->setDataSource(&source);
        table->setDelegate(&source);
        table_ = add(std::move(table));
        table_->layoutIfNeeded();
        return *table_;
    }

    // The window point at the middle of the row as the table shows it now.
    Point middleOf(const IndexPath& path) const
    {
        Rect row = table_->rectForRowAtIndexPath(path);
        return table_->convertPointTo({row.midX(), row.midY()}, nullptr);
    }

    std::set<TableViewCell*> cellsInTree() const
    {
        std::set<TableViewCell*> cells;
        for (const auto& subview : table_->subviews()) {
            if (auto* cell = dynamic_cast<TableViewCell*>(subview.get()))
                cells.insert(cell);
        }
        return cells;
    }

    TableView* table_ = nullptr;
};

std::vector<IndexPath> rowsOfSection(int section, int first, int last)
{
    std::vector<IndexPath> rows;
    for (int row = first; row <= last; ++row)
        rows.push_back({section, row});
    return rows;
}

// 100 rows of 44 points in 480: rows 0 to 10 reach into the view (row 10 from 440 to 484).
TEST_F(TableViewTest, OnlyVisibleRowsHaveCellsAndThoseThatLeaveAreReusedByIdentifier)
{
    struct Case {
        std::string identifier;
        int cellsMadeAfterScrolling;
    };
    for (auto [identifier, cellsMadeAfterScrolling] : {Case{"row", 11}, Case{"", 21}}) {
        SCOPED_TRACE(identifier);
        RecordingTableSource source({100});
        source.reuseIdentifier = identifier;
        auto& table = show(source);
        EXPECT_EQ(table.contentSize(), (ui::Size{320, 4400}));
        EXPECT_EQ(source.asked, rowsOfSection(0, 0, 10));
        EXPECT_EQ(table.indexPathsForVisibleRows(), rowsOfSection(0, 0, 10));
        EXPECT_EQ(cellsInTree().size(), 11u);
        std::set<TableViewCell*> firstCells = cellsInTree();

        source.asked.clear();
        table.setContentOffset({0, 440}); // rows 0-9 leave, 11-20 come in
        table.layoutIfNeeded();
        EXPECT_EQ(source.asked, rowsOfSection(0, 11, 20));
        EXPECT_EQ(table.indexPathsForVisibleRows(), rowsOfSection(0, 10, 20));
        EXPECT_EQ(source.cellsMade, cellsMadeAfterScrolling);
        EXPECT_EQ(cellsInTree().size(), 11u);
        std::set<TableViewCell*> cellsNow = cellsInTree();
        if (!identifier.empty()) {
            EXPECT_EQ(cellsNow, firstCells); // the same cell objects came back through the pool
        }
        for (int row = 10; row <= 20; ++row) {
            auto cell = table.cellForRowAtIndexPath({0, row});
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->frame(), (Rect{{0, 44.0f * float(row)}, {320, 44}}));
            EXPECT_EQ(table.indexPathForCell(cell.get()), (IndexPath{0, row}));
        }
        EXPECT_FALSE(table.cellForRowAtIndexPath({0, 9}));
        table.removeFromSuperview();
    }
}

TEST_F(TableViewTest, TheFirstLayoutLoadsAndTilingFollowsADrag)
{
    RecordingTableSource source({100});
    auto table = std::make_shared<TableView>(Rect{{0, 0}, {320, 480}}, TableViewStyle::Plain);
    table->setDataSource(&source);
    table_ = add(table);
    EXPECT_EQ(source.rowCountQuestions, 0);
    EXPECT_TRUE(table->visibleCells().empty());

    window_->prepareFrame(clock_->now());
    EXPECT_EQ(source.rowCountQuestions, 1);
    EXPECT_EQ(table->visibleCells().size(), 11u);

    drag(1, {160, 400}, {160, 100}, 10, false);
    window_->prepareFrame(clock_->now());
    float top = table->contentOffset().y;
    EXPECT_GT(top, 200);
    auto visible = table->indexPathsForVisibleRows();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.front().row, int(top / 44));
    EXPECT_EQ(visible.back().row, int((top + 480) / 44 - 0.001f));
    EXPECT_EQ(source.cellsMade, 12); // at most one more row shows part-way
    up(1, {160, 100});
    EXPECT_EQ(source.rowCountQuestions, 1);
}

// A fixed form keeps its own cells and hands the same ones back each time: the pool holds each
// once, and what it hands out is never a cell in view.
TEST_F(TableViewTest, CellsTheDataSourceKeepsComeBackWithoutPilingUpInThePool)
{
    std::vector<std::shared_ptr<TableViewCell>> form;
    for (int i = 0; i < 20; ++i)
        form.push_back(std::make_shared<TableViewCell>(ui::TableViewCellStyle::Default, "form"));
    struct FixedForm : RecordingTableSource {
        using RecordingTableSource::RecordingTableSource;
        std::vector<std::shared_ptr<TableViewCell>>* cells = nullptr;
        std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath& path) override
        {
            return (*cells)[std::size_t(path.row)];
        }
    } fixed({20});
    fixed.cells = &form;
    fixed.heights = [](const IndexPath&) { return std::optional<float>(100); };
    auto& table = show(fixed);
    for (int pass = 0; pass < 3; ++pass) { // down to the end and back up, a row at a time
        for (int step : {1, -1}) {
            for (int row = 0; row <= 15; ++row) {
                table.setContentOffset({0, 100.0f * float(step > 0 ? row : 15 - row)});
                table.layoutIfNeeded();
            }
        }
    }
    EXPECT_EQ(table.visibleCells(), (std::vector<std::shared_ptr<TableViewCell>>(form.begin(), form.begin() + 5)));
    std::set<TableViewCell*> handedOut;
    while (auto cell = table.dequeueReusableCellWithIdentifier("form")) {
        EXPECT_TRUE(handedOut.insert(cell.get()).second);
        EXPECT_FALSE(table.indexPathForCell(cell.get()));
    }
    EXPECT_EQ(handedOut.size(), 15u);
}

TEST_F(TableViewTest, ReloadDataAsksAgainRecyclesTheCellsAndDropsTheSelection)
{
    RecordingTableSource source({100});
    auto& table = show(source);
    table.setContentOffset({0, 2000});
    table.layoutIfNeeded();
    table.selectRowAtIndexPath({0, 50}, false);
    std::set<TableViewCell*> before = cellsInTree();
    source.asked.clear();

    source.rows = {20}; // 880 points: the offset comes back to the end of the content
    table.reloadData();
    EXPECT_EQ(source.rowCountQuestions, 2);
    EXPECT_EQ(table.numberOfRowsInSection(0), 20);
    EXPECT_EQ(table.contentSize().height, 880);
    EXPECT_EQ(table.contentOffset(), (Point{0, 400}));
    EXPECT_EQ(source.asked, rowsOfSection(0, 9, 19));
    EXPECT_EQ(cellsInTree().size(), 11u);
    for (auto* cell : cellsInTree())
        EXPECT_TRUE(before.count(cell));
    EXPECT_EQ(table.indexPathForSelectedRow(), std::nullopt);
    for (const auto& cell : table.visibleCells())
        EXPECT_FALSE(cell->isSelected());
}

// Rows of 80, 40 and 60 points under header titles, an empty section between: each tap lands on
// the row under the finger, and a tap on another row takes the selection from the first.
TEST_F(TableViewTest, ATapSelectsTheRowUnderTheFingerInAGroupedTable)
{
    RecordingTableSource source({3, 0, 2, 1});
    source.titles = {"", "", "", "Credits"};
    source.heights = [](const IndexPath& path) -> std::optional<float> {
        const float heights[] = {80, 40, 60};
        return heights[path.row % 3];
    };
    auto& table = show(source, TableViewStyle::Grouped);

    const IndexPath taps[] = {{0, 1}, {2, 1}, {3, 0}, {0, 0}};
    std::optional<IndexPath> previous;
    for (const auto& path : taps) {
        SCOPED_TRACE(::testing::PrintToString(path));
        table.scrollToRowAtIndexPath(path, false);
        table.layoutIfNeeded();
        source.selected.clear();
        source.deselected.clear();
        tap(middleOf(path));
        EXPECT_EQ(source.selected, std::vector<IndexPath>{path});
        EXPECT_EQ(table.indexPathForSelectedRow(), path);
        EXPECT_TRUE(table.cellForRowAtIndexPath(path)->isSelected());
        if (previous) {
            EXPECT_EQ(source.deselected, std::vector<IndexPath>{*previous});
        }
        previous = path;
        wait(0.5);
    }

    // The margin beside the block and the gap between blocks are no row.
    table.setContentOffset({0, 0});
    table.layoutIfNeeded();
    source.selected.clear();
    Rect first = table.rectForRowAtIndexPath({0, 0});
    for (Point outside : {Point{5, first.midY()}, Point{160, first.minY() - 5}}) {
        tap(table.convertPointTo(outside, nullptr));
        wait(0.5);
    }
    EXPECT_TRUE(source.selected.empty());
}

// A screen that only runs an action deselects the row at once.
TEST_F(TableViewTest, TheDelegateMayDeselectTheRowItWasJustGiven)
{
    RecordingTableSource source({5});
    source.deselectAtOnce = true;
    auto& table = show(source);
    tap(middleOf({0, 2}));
    EXPECT_EQ(source.selected, (std::vector<IndexPath>{{0, 2}}));
    EXPECT_EQ(table.indexPathForSelectedRow(), std::nullopt);
    auto cell = table.cellForRowAtIndexPath({0, 2});
    EXPECT_FALSE(cell->isSelected());
    EXPECT_EQ(cell->selectedBackgroundView()->presentation().alpha, 0);
}

TEST_F(TableViewTest, SelectionFollowsAllowsSelectionAndTheCellsSelectionStyle)
{
    struct Case {
        bool allowsSelection;
        ui::TableViewCellSelectionStyle style;
        bool selects;
        float selectionAlpha;
    };
    using Style = ui::TableViewCellSelectionStyle;
    const Case cases[] = {
        {true, Style::Blue, true, 1},
        {true, Style::Gray, true, 1},
        {true, Style::None, true, 0}, // selected, and the delegate told, without a look
        {false, Style::Blue, false, 0},
    };
    for (const auto& [allowsSelection, style, selects, selectionAlpha] : cases) {
        SCOPED_TRACE(::testing::Message() << allowsSelection << " " << int(style));
        RecordingTableSource source({5});
        source.configure = [style = style](TableViewCell& cell, const IndexPath&) { cell.setSelectionStyle(style); };
        auto& table = show(source);
        table.setAllowsSelection(allowsSelection);
        tap(middleOf({0, 1}));
        auto cell = table.cellForRowAtIndexPath({0, 1});
        EXPECT_EQ(cell->isSelected(), selects);
        EXPECT_EQ(source.selected.size(), selects ? 1u : 0u);
        EXPECT_EQ(table.indexPathForSelectedRow().has_value(), selects);
        EXPECT_EQ(cell->selectedBackgroundView()->alpha(), selectionAlpha);
        table.removeFromSuperview();
        wait(0.5);
    }
}

// A button in a cell works as a button: the row is neither selected nor highlighted. The detail
// disclosure button tells the delegate instead; a view that scrolls by itself (a text view in a
// form) keeps its taps too.
TEST_F(TableViewTest, ATapOnAControlInACellWorksTheControlAndSelectsNothing)
{
    enum class Place { AccessoryView, ContentView, DetailButton, ScrollingView };
    for (Place place : {Place::AccessoryView, Place::ContentView, Place::DetailButton, Place::ScrollingView}) {
        SCOPED_TRACE(int(place));
        RecordingTableSource source({5});
        int presses = 0;
        source.configure = [&](TableViewCell& cell, const IndexPath&) {
            if (place == Place::DetailButton) {
                cell.setAccessoryType(ui::TableViewCellAccessoryType::DetailDisclosureButton);
                return;
            }
            if (place == Place::ScrollingView) {
                auto field = std::make_shared<ui::ScrollView>(Rect{{0, 0}, {200, 40}});
                field->setContentSize({200, 400});
                cell.setAccessoryView(field);
                return;
            }
            auto button = std::make_shared<ui::Button>(Rect{{0, 0}, {80, 30}});
            button->addTarget(&presses, [&](ui::Control&) { ++presses; }, ui::ControlEventTouchUpInside);
            if (place == Place::AccessoryView)
                cell.setAccessoryView(button);
            else
                cell.contentView()->addSubview(button);
        };
        auto& table = show(source);
        auto cell = table.cellForRowAtIndexPath({0, 3});
        cell->layoutIfNeeded();
        ui::View* control = place == Place::ContentView    ? cell->contentView()->subviews().back().get()
                          : place == Place::DetailButton ? cell->subviews().back().get()
                                                         : cell->accessoryView().get();
        ASSERT_TRUE(control);
        Rect box = control->bounds();
        tap(control->convertPointTo({box.midX(), box.midY()}, nullptr));

        EXPECT_EQ(presses, place == Place::AccessoryView || place == Place::ContentView ? 1 : 0);
        EXPECT_EQ(source.accessoryTaps.size(), place == Place::DetailButton ? 1u : 0u);
        EXPECT_TRUE(source.selected.empty());
        EXPECT_FALSE(cell->isSelected());
        EXPECT_EQ(table.indexPathForSelectedRow(), std::nullopt);
        table.removeFromSuperview();
        wait(0.5);
    }
}

TEST_F(TableViewTest, ADragNeverSelectsAndATapOnCoastingContentOnlyStopsIt)
{
    RecordingTableSource source({200});
    auto& table = show(source);
    drag(1, {160, 300}, {160, 280}, 4, false); // well within a row
    wait(1);
    up(1, {160, 280});
    drag(1, {160, 400}, {160, 100}, 5); // a fling
    EXPECT_TRUE(table.isDecelerating());
    wait(0.2);
    window_->prepareFrame(clock_->now());
    tap({160, 240});
    EXPECT_FALSE(table.isDecelerating());
    EXPECT_EQ(source.decelerationsEnded, 1);
    float stoppedAt = table.contentOffset().y;
    wait(1);
    EXPECT_EQ(table.contentOffset().y, stoppedAt);
    EXPECT_TRUE(source.selected.empty());

    tap({160, 240}); // content at rest: this one selects
    EXPECT_EQ(source.selected.size(), 1u);
}

// A finger resting on a row highlights it after a moment; lifting it selects the row, and a
// finger that drags, slides off or is cancelled leaves the row as it was.
TEST_F(TableViewTest, ARowUnderARestingFingerIsHighlightedUntilTheTapEndsOrFails)
{
    enum class End { Lift, Drag, SlideOffFixedList, Cancel };
    struct Case {
        std::string name;
        End end;
        int rows; // 5 fit in the view: nothing scrolls, only the tap sees the finger move
        bool selects;
    };
    const Case cases[] = {
        {"lift", End::Lift, 100, true},
        {"drag", End::Drag, 100, false},
        {"slide off a list that cannot scroll", End::SlideOffFixedList, 5, false},
        {"cancel", End::Cancel, 100, false},
    };
    for (const auto& [name, end, rows, selects] : cases) {
        SCOPED_TRACE(name);
        RecordingTableSource source({rows});
        auto& table = show(source);
        auto cell = table.cellForRowAtIndexPath({0, 2});
        Point at = middleOf({0, 2});
        down(1, at);
        wait(TableView::kHighlightDelay / 2);
        EXPECT_FALSE(cell->isHighlighted());
        wait(TableView::kHighlightDelay);
        EXPECT_TRUE(cell->isHighlighted());
        EXPECT_FALSE(cell->isSelected());

        switch (end) {
        case End::Lift:
            up(1, at);
            break;
        case End::Drag:
        case End::SlideOffFixedList:
            for (float dy : {5.0f, 15.0f, 30.0f}) {
                wait(kFrame);
                move(1, {at.x, at.y + dy});
            }
            EXPECT_FALSE(cell->isHighlighted());
            up(1, {at.x, at.y + 30});
            break;
        case End::Cancel:
            send({{1, ui::TouchPhase::Cancelled, at}});
            break;
        }
        EXPECT_FALSE(cell->isHighlighted());
        EXPECT_EQ(cell->isSelected(), selects);
        EXPECT_EQ(source.selected.size(), selects ? 1u : 0u);
        table.removeFromSuperview();
        wait(1);
    }
}

// No highlight where the tap would not select: a row whose selection style is none, a quick
// tap (the selection comes at once), a finger that stops coasting content.
TEST_F(TableViewTest, NoHighlightWhereTheFingerCouldNotSelectOrDoesNotRest)
{
    RecordingTableSource source({200});
    source.configure = [](TableViewCell& cell, const IndexPath& path) {
        cell.setSelectionStyle(path.row == 1 ? ui::TableViewCellSelectionStyle::None
                                             : ui::TableViewCellSelectionStyle::Blue);
    };
    auto& table = show(source);
    auto plainRow = table.cellForRowAtIndexPath({0, 1});
    down(1, middleOf({0, 1}));
    wait(0.3);
    EXPECT_FALSE(plainRow->isHighlighted());
    up(1, middleOf({0, 1}));
    EXPECT_EQ(source.selected, (std::vector<IndexPath>{{0, 1}}));

    auto quick = table.cellForRowAtIndexPath({0, 3});
    down(1, middleOf({0, 3}));
    wait(TableView::kHighlightDelay / 2);
    up(1, middleOf({0, 3}));
    wait(0.3);
    EXPECT_FALSE(quick->isHighlighted());
    EXPECT_TRUE(quick->isSelected());

    drag(1, {160, 400}, {160, 100}, 5); // a fling
    wait(0.2);
    ASSERT_TRUE(table.isDecelerating());
    window_->prepareFrame(clock_->now());
    down(1, {160, 240});
    wait(0.3);
    window_->prepareFrame(clock_->now());
    for (const auto& cell : table.visibleCells())
        EXPECT_FALSE(cell->isHighlighted());
    up(1, {160, 240});
}

// The row heights are the delegate's: one set after the first load gives them at the next layout.
TEST_F(TableViewTest, ADelegateSetAfterTheFirstLoadGivesTheRowHeights)
{
    RecordingTableSource source({10});
    source.heights = [](const IndexPath&) { return std::optional<float>(80); };
    auto table = std::make_shared<TableView>(Rect{{0, 0}, {320, 480}}, TableViewStyle::Plain);
    table->setDataSource(&source);
    table->layoutIfNeeded();
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), (Rect{{0, 44}, {320, 44}}));

    table->setDelegate(&source);
    table->layoutIfNeeded();
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), (Rect{{0, 80}, {320, 80}}));
    EXPECT_EQ(table->contentSize().height, 800);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->frame(), (Rect{{0, 80}, {320, 80}}));

    int questions = source.rowCountQuestions;
    table->setDelegate(&source); // the same one: nothing to load
    table->layoutIfNeeded();
    EXPECT_EQ(source.rowCountQuestions, questions);
}

// A plain header stays at the top while its rows pass under it, then goes up with its last row.
// A tap on it selects nothing.
TEST_F(TableViewTest, PlainSectionHeadersStickToTheTopOfTheirSection)
{
    RecordingTableSource source({10, 10});
    source.titles = {"A", "B"};
    auto& table = show(source);
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 0}), (Rect{{0, 22}, {320, 44}}));
    EXPECT_EQ(table.rectForRowAtIndexPath({1, 0}), (Rect{{0, 22 + 440 + 22}, {320, 44}}));
    EXPECT_EQ(table.contentSize().height, 2 * (22 + 440));

    auto headerShownAt = [&](const std::string& title) -> std::optional<Rect> {
        for (const auto& subview : table.subviews()) {
            if (auto* header = dynamic_cast<ui::TableViewSectionHeader*>(subview.get());
                header && header->titleLabel()->text() == title)
                return header->frame();
        }
        return std::nullopt;
    };
    struct Case {
        float offset;
        std::optional<float> headerA;
        std::optional<float> headerB;
    };
    const Case cases[] = {
        {0, 0, 462},
        {200, 200, 462},     // A stuck at the top over its rows
        {450, 440, 462},     // pushed up by its last row's bottom (462)
        {700, std::nullopt, 700},
    };
    for (const auto& [offset, headerA, headerB] : cases) {
        SCOPED_TRACE(offset);
        table.setContentOffset({0, offset});
        table.layoutIfNeeded();
        auto a = headerShownAt("A");
        auto b = headerShownAt("B");
        EXPECT_EQ(a ? std::optional(a->minY()) : std::nullopt, headerA);
        EXPECT_EQ(b ? std::optional(b->minY()) : std::nullopt, headerB);
    }

    // Under a translucent bar it sticks below the bar, and follows a change of the inset.
    table.setContentOffset({0, 200});
    table.setContentInset({64, 0, 0, 0});
    window_->prepareFrame(clock_->now());
    EXPECT_EQ(headerShownAt("A")->minY(), 264);
    table.setContentInset({});
    window_->prepareFrame(clock_->now());
    EXPECT_EQ(headerShownAt("A")->minY(), 200);

    tap(table.convertPointTo({160, 210}, nullptr));
    EXPECT_TRUE(source.selected.empty());
    tap(table.convertPointTo({160, 240}, nullptr));
    wait(0.5);
    EXPECT_EQ(source.selected, (std::vector<IndexPath>{{0, 4}})); // 22 + 4 * 44 = 198 .. 242
}

// Blocks 10 points in from the sides on a phone and 45 on a tablet; 10 points above the first
// block and between blocks, a 36-point band for a title; an empty section adds nothing.
TEST_F(TableViewTest, GroupedSectionsAreInsetBlocksSeparatedByGapsAndTitleBands)
{
    struct Case {
        float width;
        IndexPath row;
        Rect expected;
    };
    const Case cases[] = {
        {320, {0, 0}, {{10, 10}, {300, 44}}},
        {320, {0, 1}, {{10, 54}, {300, 44}}},
        {320, {2, 0}, {{10, 98 + 10 + 36}, {300, 44}}},
        {768, {0, 0}, {{45, 10}, {678, 44}}},
        {768, {2, 0}, {{45, 144}, {678, 44}}},
    };
    for (const auto& [width, row, expected] : cases) {
        SCOPED_TRACE(testing::Message() << width << " " << testing::PrintToString(row));
        RecordingTableSource source({2, 0, 1});
        source.titles = {"", "", "Credits"};
        auto table = std::make_shared<TableView>(Rect{{0, 0}, {width, 480}}, TableViewStyle::Grouped);
        table->setDataSource(&source);
        table->layoutIfNeeded();
        EXPECT_EQ(table->rectForRowAtIndexPath(row), expected);
        EXPECT_EQ(table->cellForRowAtIndexPath(row)->frame(), expected);
        EXPECT_EQ(table->contentSize().height, 144 + 44 + 10);
        EXPECT_EQ(table->backgroundColor(), ui::palette::groupedBackground);
    }
}

TEST_F(TableViewTest, ScrollToRowMovesTheLeastThatShowsTheWholeRow)
{
    RecordingTableSource source({100});
    auto& table = show(source);
    table.scrollToRowAtIndexPath({0, 20}, false);
    EXPECT_EQ(table.contentOffset(), (Point{0, 21 * 44 - 480}));
    table.scrollToRowAtIndexPath({0, 15}, false); // already in view
    EXPECT_EQ(table.contentOffset(), (Point{0, 21 * 44 - 480}));
    table.scrollToRowAtIndexPath({0, 2}, true);
    wait(0.5);
    EXPECT_EQ(table.contentOffset(), (Point{0, 88}));
    table.layoutIfNeeded();
    EXPECT_EQ(table.indexPathsForVisibleRows().front(), (IndexPath{0, 2}));
}

} // namespace
