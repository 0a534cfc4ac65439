/*
 * Shows a table through cells for just the rows that meet the visible bounds. Loading asks the
 * data source for counts and titles and the delegate for heights, and rebuildLayout turns them
 * into spans. Tiling then recycles cells of rows that left and places cells for rows that came in,
 * and it runs again when the offset changes. A touch first starts a delayed highlight, and a
 * recognized tap becomes a selection. Callbacks may change or release the table, so several paths
 * hold a strong reference and fetch the delegate afresh.
 */
#include "platform/ui/tables/TableView.h"

#include "platform/base/Timer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Palette.h"
#include "platform/ui/tables/RowTapGestureRecognizer.h"
#include "platform/ui/tables/TableViewCell.h"
#include "platform/ui/tables/TableViewDataSource.h"
#include "platform/ui/tables/TableViewDelegate.h"
#include "platform/ui/tables/TableViewSectionHeader.h"

#include <algorithm>
#include <utility>

namespace ui {

TableView::TableView(Rect frame, TableViewStyle style)
    : ScrollView(frame), style_(style), separatorColor_(palette::separator)
{
    setBackgroundColor(style == TableViewStyle::Grouped ? palette::groupedBackground : palette::cellBackground);
    tap_ = std::make_shared<RowTapGestureRecognizer>(
        [this](GestureRecognizer&) {
            // Holds the table while the action runs, since a delegate told of the selection may
            // drop the last other reference.
            auto keepAlive = weak_from_this().lock();
            if (keepAlive && tap_->view())
                rowWasTapped();
        },
        [this] { return isDecelerating(); });
    // Touches go on reaching the views inside cells, so a control there still works under the tap.
    tap_->setCancelsTouchesInView(false);
    tap_->setDelegate(this);
    tap_->setTrackingHandler([this] {
        auto keepAlive = weak_from_this().lock();
        if (keepAlive)
            tapTrackingChanged();
    });
    panGestureRecognizer().addAction([this](GestureRecognizer& pan) {
        auto keepAlive = weak_from_this().lock();
        if (keepAlive && pan.view())
            panDidChange(pan);
    });
    putTapAheadOfScrolling();
    setNeedsLayout();
}

TableView::~TableView()
{
    // tap_ is shared and may outlive the table, while its delegate and tracking handler both point
    // back to it.
    tap_->setDelegate(nullptr);
    tap_->setTrackingHandler(nullptr);
    if (pressTimer_)
        pressTimer_->invalidate();
}

// The tap hears a finger before the drag recognizer, which stops moving content as the finger
// comes down: only then can the tap tell that the finger stopped the content.
void TableView::putTapAheadOfScrolling()
{
    // A copy, because the loop below empties the real list; it also keeps the recognizers alive
    // until they are added again, in their old order.
    auto scrolling = gestureRecognizers();
    for (const auto& recognizer : scrolling)
        removeGestureRecognizer(recognizer.get());
    addGestureRecognizer(tap_);
    for (const auto& recognizer : scrolling)
        addGestureRecognizer(recognizer);
}

void TableView::setDataSource(TableViewDataSource* dataSource)
{
    if (dataSource == dataSource_)
        return;
    // Nothing of the old one stays: its cells, the pool of its cells, its selection.
    recycleAllCells();
    // Has to follow recycleAllCells, which puts the cells in view into this pool.
    reusePool_.clear();
    removeAllHeaders();
    selected_.reset();
    dataSource_ = dataSource;
    loaded_ = false; // the next layout loads from it
    setNeedsLayout();
}

TableViewDelegate* TableView::delegate() const
{
    // Null when the scroll view's delegate is not a table delegate, so callers check the result.
    return dynamic_cast<TableViewDelegate*>(ScrollView::delegate());
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    if (static_cast<ScrollViewDelegate*>(delegate) == ScrollView::delegate())
        return;
    ScrollView::setDelegate(delegate);
    // Before the first load there is nothing to redo, as that load asks the new delegate anyway.
    if (!loaded_)
        return;
    loaded_ = false; // the row heights are the new one's to give
    setNeedsLayout();
}

void TableView::setRowHeight(float height)
{
    if (height == rowHeight_)
        return;
    rowHeight_ = height;
    if (!loaded_)
        return;
    // The data source and delegate are not asked again: rows with a height of their own keep it,
    // and the others take the new default.
    rebuildLayout();
    setNeedsLayout();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style)
{
    if (style == separatorStyle_)
        return;
    separatorStyle_ = style;
    // Reaches the cells in view; others get the current style when they are placed.
    updateRowPlacements();
}

void TableView::setSeparatorColor(Color color)
{
    if (color == separatorColor_)
        return;
    separatorColor_ = color;
    updateRowPlacements();
}

// A selection already made stays, and selecting from code still works: the flag is read for taps.
void TableView::setAllowsSelection(bool allows)
{
    if (allows == allowsSelection_)
        return;
    allowsSelection_ = allows;
}

// Loading

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier)
{
    auto it = reusePool_.find(identifier);
    if (it == reusePool_.end() || it->second.empty())
        return nullptr;
    // The caller gets the cell cleared of its old row. A null result means that none is free and
    // the data source has to supply one itself.
    auto cell = std::move(it->second.back());
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

// Works at once instead of waiting for a layout. The old cells go into the pool before tiling, so
// the new rows can take them. The selection is dropped without telling the delegate.
void TableView::reloadData()
{
    auto keepAlive = weak_from_this().lock();
    recycleAllCells();
    removeAllHeaders();
    selected_.reset();
    loadData();
    tileRows();
    tileHeaders();
}

// Without a data source there is nothing to load yet: the first layout after one is set loads.
void TableView::loadData()
{
    // Set before the callbacks below, so that one which selects or scrolls to a row does not start
    // a second load from inside this one.
    loaded_ = dataSource_ != nullptr;
    loadedSections_.clear();
    // A negative count is taken as zero, here and for the rows.
    int sections = dataSource_ ? std::max(0, dataSource_->numberOfSectionsInTableView(*this)) : 0;
    TableViewDelegate* heights = delegate();
    for (int s = 0; s < sections; ++s) {
        LoadedSection section;
        section.title = dataSource_->titleForHeaderInSection(*this, s).value_or(std::string());
        int rows = std::max(0, dataSource_->numberOfRowsInSection(*this, s));
        section.rowHeights.reserve(std::size_t(rows));
        // A missing height is stored as missing, not as the default, so that a later setRowHeight
        // can still reach the row.
        for (int r = 0; r < rows; ++r)
            section.rowHeights.push_back(heights ? heights->heightForRowAtIndexPath(*this, {s, r}) : std::nullopt);
        loadedSections_.push_back(std::move(section));
    }
    rebuildLayout();
}

void TableView::loadIfNeeded()
{
    if (!loaded_)
        loadData();
}

void TableView::rebuildLayout()
{
    std::vector<TableViewLayout::SectionContent> contents;
    contents.reserve(loadedSections_.size());
    for (const auto& section : loadedSections_) {
        TableViewLayout::SectionContent content{section.title, {}};
        content.rowHeights.reserve(section.rowHeights.size());
        for (const auto& height : section.rowHeights)
            content.rowHeights.push_back(height.value_or(rowHeight_));
        contents.push_back(std::move(content));
    }
    layout_ = TableViewLayout(style_, contents);
    // The size goes first, because the offset's limit checked next depends on it.
    updateContentSize();
    keepOffsetWithinContent();
}

void TableView::updateContentSize()
{
    // The width follows the bounds, which is why each layout calls this again.
    setContentSize({bounds().width(), layout_.contentHeight()});
}

// Content that shrank under the offset brings its end into view, unless a finger or a motion
// is about to place it.
void TableView::keepOffsetWithinContent()
{
    if (isDragging() || isDecelerating())
        return;
    Point offset = contentOffset();
    float bottom = maximumOffset().y;
    // Without insets, a view 400 high at offset 600 over content that shrinks from 1000 to 700 has
    // a limit of 300 and moves there. An offset within the limit stays.
    if (offset.y > bottom)
        setContentOffset({offset.x, bottom});
}

// Geometry

float TableView::blockInset() const
{
    if (style_ != TableViewStyle::Grouped)
        return 0;
    return bounds().width() >= kTabletWidth ? kGroupedTabletInset : kGroupedPhoneInset;
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const
{
    if (!layout_.containsRow(indexPath))
        return {};
    auto span = layout_.rowSpan(indexPath);
    float inset = blockInset();
    // A table narrower than its two insets gives a width of 0, not a negative one.
    return {{inset, span.top}, {std::max(0.0f, bounds().width() - 2 * inset), span.height()}};
}

Rect TableView::rectForHeaderInSection(int section) const
{
    auto span = layout_.headerSpan(section);
    if (span.height() <= 0)
        return {};
    return {{0, span.top}, {bounds().width(), span.height()}};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) const
{
    // The layout knows rows by y alone; the rectangle test then rules out points in the side
    // insets of a grouped table.
    auto row = layout_.rowAt(point.y);
    if (!row || !rectForRowAtIndexPath(*row).contains(point))
        return std::nullopt;
    return row;
}

// Cells in view

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const
{
    // Finds cells in view and makes none, so a row scrolled away gives null.
    auto it = visibleCells_.find(indexPath);
    return it == visibleCells_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const
{
    std::vector<std::shared_ptr<TableViewCell>> cells;
    cells.reserve(visibleCells_.size());
    for (const auto& [indexPath, cell] : visibleCells_)
        cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const
{
    std::vector<IndexPath> rows;
    rows.reserve(visibleCells_.size());
    for (const auto& [indexPath, cell] : visibleCells_)
        rows.push_back(indexPath);
    return rows;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const
{
    for (const auto& [indexPath, visible] : visibleCells_) {
        if (visible.get() == cell)
            return indexPath;
    }
    return std::nullopt;
}

// Selection

void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated)
{
    // Lets a row be selected before the first layout, when the table does not know its rows yet.
    loadIfNeeded();
    if (!layout_.containsRow(indexPath))
        return;
    if (selected_ && *selected_ != indexPath)
        deselectRowAtIndexPath(*selected_, animated);
    // Recorded even when the row has no cell; placeNewCell marks the cell when the row comes into
    // view. The delegate is not told from here, as selectRowByTap does that for taps.
    selected_ = indexPath;
    if (auto cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated)
{
    // With nothing selected the optional is empty and equals no path, so this returns too.
    if (selected_ != indexPath)
        return;
    selected_.reset();
    if (auto cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false, animated);
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, bool animated)
{
    loadIfNeeded();
    if (!layout_.containsRow(indexPath))
        return;
    scrollRectToVisible(rectForRowAtIndexPath(indexPath), animated);
}

bool TableView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer)
{
    // Other recognizers, the drag among them, are not held back by the row test.
    if (&recognizer != tap_.get())
        return true;
    return rowUnderTap().has_value();
}

void TableView::rowWasTapped()
{
    endPress(); // the selection takes over from the highlight
    // Brings pending changes in first, so the row found next is one that the table shows now.
    layoutIfNeeded();
    if (auto indexPath = rowUnderTap())
        selectRowByTap(*indexPath);
}

std::optional<IndexPath> TableView::rowUnderTap() const
{
    if (!allowsSelection_ || tap_->landedOnInteractiveView() || tap_->stoppedMovingContent())
        return std::nullopt;
    Point location = tap_->locationInView(this);
    auto indexPath = indexPathForRowAtPoint(location);
    // A plain table's stuck header lies over rows, so a point can be inside a row's rectangle and
    // still belong to the header.
    if (!indexPath || isUnderHeader(location))
        return std::nullopt;
    return indexPath;
}

// The delegate may redirect or refuse the selection, and hears of the one it replaces.
void TableView::selectRowByTap(IndexPath indexPath)
{
    auto keepAlive = shared_from_this();
    TableViewDelegate* listener = delegate();
    if (listener) {
        auto chosen = listener->willSelectRowAtIndexPath(*this, indexPath);
        // Checked after the callback, which may have reloaded the table or named a row that does
        // not exist. No answer refuses the selection, and the old one then stays.
        if (!chosen || !layout_.containsRow(*chosen))
            return;
        indexPath = *chosen;
    }
    // Works on a copy because deselecting resets selected_. Tapping the selected row again skips
    // this block but still reports didSelect.
    if (auto previous = selected_; previous && *previous != indexPath) {
        deselectRowAtIndexPath(*previous, false);
        // Fetched again, as the callback before may have replaced or removed the delegate.
        if ((listener = delegate()))
            listener->didDeselectRowAtIndexPath(*this, *previous);
    }
    selectRowAtIndexPath(indexPath, false);
    if ((listener = delegate()))
        listener->didSelectRowAtIndexPath(*this, indexPath);
}

bool TableView::isUnderHeader(Point point) const
{
    // Tests the frames as shown, since a stuck header is away from its place in the layout.
    return std::any_of(visibleHeaders_.begin(), visibleHeaders_.end(),
                       [&](const auto& entry) { return entry.second->frame().contains(point); });
}

// Feedback while the finger is down

// A finger that came down where a tap may select starts the delay; one that can no longer tap
// (it moved away, another joined, it lifted, the touch was cancelled) ends the press.
void TableView::tapTrackingChanged()
{
    if (!tap_->mayStillTap() || !rowUnderTap()) {
        endPress();
        return;
    }
    // Moves of the finger come here too; a running delay or a highlighted cell is left alone, so
    // they do not restart the wait.
    if (pressTimer_ || pressedCell_.lock())
        return;
    // A weak reference, so that a waiting timer does not keep the table alive.
    pressTimer_ = base::Timer::scheduledTimer(kHighlightDelay, false, [weak = weak_from_this()](base::Timer&) {
        if (auto self = std::static_pointer_cast<TableView>(weak.lock()))
            self->highlightPressedRow();
    });
}

// The drag recognizer makes the tap fail without a word: the drag's start ends the press.
void TableView::panDidChange(const GestureRecognizer& pan)
{
    if (pan.state() == GestureState::Began)
        endPress();
}

void TableView::highlightPressedRow()
{
    // The one-shot timer has fired; dropping it lets a later touch start another.
    pressTimer_.reset();
    if (!tap_->mayStillTap())
        return;
    // Cells may be out of date after the delay, so they are tiled before one is looked up.
    layoutIfNeeded();
    auto indexPath = rowUnderTap();
    auto cell = indexPath ? cellForRowAtIndexPath(*indexPath) : nullptr;
    if (!cell || cell->selectionStyle() == TableViewCellSelectionStyle::None)
        return;
    pressedCell_ = cell;
    cell->setHighlighted(true);
}

void TableView::endPress()
{
    // Both members are emptied before anything is called, so a nested or repeated call finds
    // nothing left to end.
    if (auto timer = std::exchange(pressTimer_, nullptr))
        timer->invalidate();
    if (auto cell = std::exchange(pressedCell_, {}).lock())
        cell->setHighlighted(false);
}

void TableView::accessoryButtonTappedInCell(TableViewCell& cell)
{
    // A cell that shows no row at the moment is not reported.
    auto indexPath = indexPathForCell(&cell);
    TableViewDelegate* listener = delegate();
    if (indexPath && listener)
        listener->accessoryButtonTappedForRowWithIndexPath(*this, *indexPath);
}

// Tiling

void TableView::setBounds(Rect bounds)
{
    // A new offset brings other rows into view and moves stuck headers, so it needs a fresh
    // tiling.
    Point offset = contentOffset();
    ScrollView::setBounds(bounds);
    if (contentOffset() != offset)
        setNeedsLayout();
}

void TableView::layoutSubviews()
{
    auto keepAlive = weak_from_this().lock();
    loadIfNeeded();
    updateContentSize();
    tileRows();
    tileHeaders();
}

void TableView::tileRows()
{
    Rect visible = bounds();
    // The visible bounds are in content coordinates, so their top and bottom can be compared with
    // row spans directly. With empty bounds all cells are recycled.
    auto wanted = layout_.rowsBetween(visible.minY(), visible.maxY());
    if (visible.isEmpty())
        wanted.clear();
    // Cells of rows that left go first, so that rows coming in can have them.
    recycleRowsOutside(wanted);
    for (const auto& indexPath : wanted) {
        // Looked up anew for each row, because placing a cell calls out to the data source and may
        // change visibleCells_ on the way.
        auto it = visibleCells_.find(indexPath);
        if (it == visibleCells_.end())
            placeNewCell(indexPath);
        else
            placeCell(*it->second, indexPath);
    }
}

void TableView::recycleRowsOutside(const std::vector<IndexPath>& wanted)
{
    for (auto it = visibleCells_.begin(); it != visibleCells_.end();) {
        // Needs wanted in rising order, section first and then row.
        if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            ++it;
            continue;
        }
        // Taken out before the entry is erased, which would otherwise drop the table's reference
        // to it.
        auto cell = std::move(it->second);
        it = visibleCells_.erase(it);
        recycle(std::move(cell));
    }
}

// A data source that keeps its own cells (a fixed form) hands the same ones back: the pool holds
// each cell once.
void TableView::recycle(std::shared_ptr<TableViewCell> cell)
{
    // A cell that has meanwhile been put into another view is left there.
    if (cell->superview() == this)
        cell->removeFromSuperview();
    // Nothing could ask for a cell without an identifier, so the table just lets go of it.
    if (cell->reuseIdentifier().empty())
        return;
    auto& pool = reusePool_[cell->reuseIdentifier()];
    if (std::find(pool.begin(), pool.end(), cell) == pool.end())
        pool.push_back(std::move(cell));
}

// A cell handed out without going through the pool (kept by the data source) leaves it, and
// leaves the row it showed before.
void TableView::takeOutOfPoolAndOtherRows(const std::shared_ptr<TableViewCell>& cell)
{
    auto pool = reusePool_.find(cell->reuseIdentifier());
    if (pool != reusePool_.end())
        std::erase(pool->second, cell);
    std::erase_if(visibleCells_, [&](const auto& entry) { return entry.second == cell; });
}

void TableView::recycleAllCells()
{
    // Empties the map first, so that no row still lists a cell while it is being recycled.
    auto cells = std::exchange(visibleCells_, {});
    for (auto& [indexPath, cell] : cells)
        recycle(std::move(cell));
}

// Behind the headers and whatever else the table holds.
void TableView::placeNewCell(const IndexPath& indexPath)
{
    if (!dataSource_)
        return;
    auto cell = dataSource_->cellForRowAtIndexPath(*this, indexPath);
    if (!cell || visibleCells_.count(indexPath))
        return; // none given, or the data source placed the row itself meanwhile
    takeOutOfPoolAndOtherRows(cell);
    placeCell(*cell, indexPath);
    // Set either way, as a reused cell may still carry the state of its former row.
    cell->setSelected(selected_ == indexPath, false);
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
    // Comes after placement, selection and layout, so what the delegate changes on the cell is not
    // overwritten by them.
    if (TableViewDelegate* listener = delegate())
        listener->willDisplayCell(*this, *cell, indexPath);
    visibleCells_[indexPath] = cell;
    insertSubview(std::move(cell), 0);
}

// Also runs for cells already in view on each tiling, as a resize or new row heights may have
// moved them.
void TableView::placeCell(TableViewCell& cell, const IndexPath& indexPath)
{
    cell.setFrame(rectForRowAtIndexPath(indexPath));
    cell.setRowPlacement(style_, positionOf(indexPath), separatorColorForCells());
}

void TableView::updateRowPlacements()
{
    for (const auto& [indexPath, cell] : visibleCells_)
        cell->setRowPlacement(style_, positionOf(indexPath), separatorColorForCells());
}

TableViewCellBackground::Position TableView::positionOf(const IndexPath& indexPath) const
{
    using Position = TableViewCellBackground::Position;
    // In a section of three rows last is 2, so rows 0, 1 and 2 are First, Middle and Last. A
    // single row gives 0 and is Alone.
    int last = layout_.numberOfRowsInSection(indexPath.section) - 1;
    if (last <= 0)
        return Position::Alone;
    if (indexPath.row == 0)
        return Position::First;
    return indexPath.row == last ? Position::Last : Position::Middle;
}

std::optional<Color> TableView::separatorColorForCells() const
{
    if (separatorStyle_ == TableViewCellSeparatorStyle::None)
        return std::nullopt;
    return separatorColor_;
}

// Headers

void TableView::tileHeaders()
{
    Rect visible = bounds();
    for (int section = 0; section < layout_.numberOfSections(); ++section) {
        Rect rect = headerRectAsShown(section);
        auto it = visibleHeaders_.find(section);
        // A header out of view is dropped, not pooled, and made anew when it returns.
        if (rect.isEmpty() || !rect.intersects(visible)) {
            if (it != visibleHeaders_.end()) {
                it->second->removeFromSuperview();
                visibleHeaders_.erase(it);
            }
            continue;
        }
        if (it == visibleHeaders_.end()) {
            // The title is given at creation alone, so a reload has to remove the old headers for
            // new titles to show.
            auto header = std::make_shared<TableViewSectionHeader>(style_, layout_.headerTitle(section));
            it = visibleHeaders_.emplace(section, header).first;
            addSubview(std::move(header));
        }
        it->second->setFrame(rect);
        // Set on each tiling, since the block inset depends on the table's width.
        if (style_ == TableViewStyle::Grouped)
            it->second->setTextInset(blockInset() + TableViewCell::kPadding);
    }
}

// A plain table's header stays at the top of the view while its section's rows pass under it,
// and goes up with the section's last row.
Rect TableView::headerRectAsShown(int section) const
{
    Rect rect = rectForHeaderInSection(section);
    if (rect.isEmpty() || style_ != TableViewStyle::Plain)
        return rect;
    float top = contentOffset().y + contentInset().top;
    float sectionBottom = layout_.rowsSpan(section).bottom;
    // Take a header at 100, 30 high, whose rows end at 500. With the view's top at 50 it stays at
    // 100, at 300 it sticks at 300, and at 490 it is held at 470, so that it leaves with the last
    // row.
    float stuck = std::min(std::max(rect.minY(), top), sectionBottom - rect.height());
    // Keeps the header from rising above its own place when the section's rows are shorter than
    // needed to hold it.
    rect.origin.y = std::max(rect.minY(), stuck);
    return rect;
}

void TableView::removeAllHeaders()
{
    for (auto& [section, header] : visibleHeaders_)
        header->removeFromSuperview();
    visibleHeaders_.clear();
}

} // namespace ui
