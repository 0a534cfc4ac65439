#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/DrawingCache.h"
#include "platform/ui/View.h"
#include "platform/ui/tables/TableViewEnums.h"

#include <optional>
#include <string>

namespace ui {

class Path;

// The look a cell shows behind its content unless the application gives it another. In a grouped
// table it is the row's part of the section's white rounded block: the outline, the rounded
// corners of the first and last row, the separator under every row but the last. In a plain table
// it is the separator under the row, over the table's own background. The selected look is the
// same shape filled with the selection's colours. Grouped rows that look alike (the middle rows
// of a section, say) share one painted block.
class TableViewCellBackground : public View {
public:
    static constexpr float kCornerRadius = 8;

    enum class Position { Alone, First, Middle, Last };

    // Top to bottom; equal colours give a flat fill.
    struct Fill {
        Color top;
        Color bottom;
        bool operator==(const Fill&) const = default;
    };

    // fill: none is white in a grouped table and nothing at all in a plain one.
    explicit TableViewCellBackground(std::optional<Fill> fill = std::nullopt);

    std::optional<Fill> fill() const { return fill_; }
    void setFill(std::optional<Fill> fill);
    TableViewStyle tableStyle() const { return tableStyle_; }
    void setTableStyle(TableViewStyle style);
    Position position() const { return position_; }
    void setPosition(Position position);
    // None: no separator.
    std::optional<Color> separatorColor() const { return separatorColor_; }
    void setSeparatorColor(std::optional<Color> color);

    void draw(GraphicsContext& context) override;

private:
    bool roundsTop() const { return position_ == Position::Alone || position_ == Position::First; }
    bool roundsBottom() const { return position_ == Position::Alone || position_ == Position::Last; }
    // Look changed: drawn again, and painted afresh.
    void lookDidChange();
    std::string blockLook() const;
    void drawGroupedBlock(GraphicsContext& context, Rect box, float hairline);
    void drawPlainRow(GraphicsContext& context, Rect box, float hairline);
    static void fillShape(GraphicsContext& context, const Path& shape, Rect box, const Fill& fill);

    std::optional<Fill> fill_;
    TableViewStyle tableStyle_ = TableViewStyle::Plain;
    Position position_ = Position::Alone;
    std::optional<Color> separatorColor_;
    DrawingCache block_;
};

} // namespace ui
