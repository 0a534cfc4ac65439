#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/tables/IndexPath.h"
#include "platform/ui/tables/TableViewCellBackground.h"
#include "platform/ui/tables/TableViewEnums.h"
#include "platform/ui/tables/TableViewLayout.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace base {
class Timer;
}

namespace ui {

class RowTapGestureRecognizer;
class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;
class TableViewSectionHeader;

// A vertical list of rows in sections, scrolled like any scroll view. Only the rows in view have
// cells: a row that leaves the view gives its cell back to a pool by its reuse identifier, and a
// row that comes in asks the data source for one (which usually takes it from the pool). The
// cells follow every change of the offset and the size when the table is laid out, which the
// window does before each frame (layoutIfNeeded does it at once). The first layout loads the data
// if reloadData was never called.
//
// A tap on a row selects it and tells the delegate; a tap on a control in a cell (or on a view
// there that scrolls, such as a text view) works that view only, a drag never selects, and a tap
// that stops moving content only stops it. A finger held on a row that it may select highlights
// the row after kHighlightDelay, until it lifts, drags or leaves; a tap's selection takes over.
class TableView : public ScrollView, private GestureRecognizerDelegate {
public:
    static constexpr float kDefaultRowHeight = 44;
    // A grouped table's blocks keep this far from its sides; from kTabletWidth on, the wider one.
    static constexpr float kGroupedPhoneInset = 10;
    static constexpr float kGroupedTabletInset = 45;
    static constexpr float kTabletWidth = 700;
    // How long a finger rests on a row before the row shows it: a drag that starts at once
    // never flashes a row.
    static constexpr double kHighlightDelay = 0.1;

    TableView(Rect frame, TableViewStyle style);
    ~TableView() override;

    TableViewStyle style() const { return style_; }

    // Not owned: its owner clears it before it goes. A new one is loaded at the next layout.
    TableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(TableViewDataSource* dataSource);
    // Also the scroll view's delegate (one object hears both).
    TableViewDelegate* delegate() const;
    void setDelegate(TableViewDelegate* delegate);

    // Of rows whose height the delegate leaves to the table.
    float rowHeight() const { return rowHeight_; }
    void setRowHeight(float height);
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(Color color);
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows);

    // A cell that left the view with that identifier, prepared for reuse; null when there is none.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // Asks the data source and the delegate again for everything, gives the visible cells back to
    // the pool and asks for the rows in view. The selection goes.
    void reloadData();

    // As last loaded.
    int numberOfSections() const { return layout_.numberOfSections(); }
    int numberOfRowsInSection(int section) const { return layout_.numberOfRowsInSection(section); }
    // In the table's content coordinates; empty for a row that does not exist.
    Rect rectForRowAtIndexPath(const IndexPath& indexPath) const;
    Rect rectForHeaderInSection(int section) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point point) const;

    // Of the rows in view as last laid out.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath) const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;

    // Selection from code: the previous selection goes; the delegate is not told.
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    // The least scrolling that shows the whole row.
    void scrollToRowAtIndexPath(const IndexPath& indexPath, bool animated);

    void setBounds(Rect bounds) override;
    void layoutSubviews() override;

    // A cell's detail disclosure button was tapped.
    void accessoryButtonTappedInCell(TableViewCell& cell);

private:
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;
    void putTapAheadOfScrolling();
    void rowWasTapped();
    void selectRowByTap(IndexPath indexPath);
    // The row the tap's finger is on, when a tap there may select it.
    std::optional<IndexPath> rowUnderTap() const;
    bool isUnderHeader(Point point) const;

    void tapTrackingChanged();
    void panDidChange(const GestureRecognizer& pan);
    void highlightPressedRow();
    void endPress();

    void loadIfNeeded();
    void loadData();
    void rebuildLayout();
    void updateContentSize();
    void keepOffsetWithinContent();

    void tileRows();
    void recycleRowsOutside(const std::vector<IndexPath>& wanted);
    void recycle(std::shared_ptr<TableViewCell> cell);
    void recycleAllCells();
    void takeOutOfPoolAndOtherRows(const std::shared_ptr<TableViewCell>& cell);
    void placeNewCell(const IndexPath& indexPath);
    void placeCell(TableViewCell& cell, const IndexPath& indexPath);
    void updateRowPlacements();
    TableViewCellBackground::Position positionOf(const IndexPath& indexPath) const;
    std::optional<Color> separatorColorForCells() const;

    void tileHeaders();
    Rect headerRectAsShown(int section) const;
    void removeAllHeaders();

    float blockInset() const;

    TableViewStyle style_;
    TableViewDataSource* dataSource_ = nullptr;
    float rowHeight_ = kDefaultRowHeight;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor_;
    bool allowsSelection_ = true;

    bool loaded_ = false;
    // What the data source and the delegate said at the last load; a height left to the table is none.
    struct LoadedSection {
        std::string title;
        std::vector<std::optional<float>> rowHeights;
    };
    std::vector<LoadedSection> loadedSections_;
    TableViewLayout layout_;

    std::map<IndexPath, std::shared_ptr<TableViewCell>> visibleCells_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusePool_;
    std::map<int, std::shared_ptr<TableViewSectionHeader>> visibleHeaders_;
    std::optional<IndexPath> selected_;
    std::shared_ptr<RowTapGestureRecognizer> tap_;
    // A finger resting on a row: the delay before it shows, then the cell it highlights.
    std::shared_ptr<base::Timer> pressTimer_;
    std::weak_ptr<TableViewCell> pressedCell_;
};

} // namespace ui
