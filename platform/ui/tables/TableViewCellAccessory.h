#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/DrawingCache.h"
#include "platform/ui/tables/TableViewEnums.h"

namespace ui {

// The mark at the right end of a cell for its accessory type: a grey chevron, a blue round button
// with a chevron, an accent checkmark. Only the button takes touches; the other marks let a tap
// through to the row. The control's selected state is the row's: the marks turn white on a blue
// selection.
class TableViewCellAccessory : public Control {
public:
    explicit TableViewCellAccessory(TableViewCellAccessoryType type);

    TableViewCellAccessoryType type() const { return type_; }
    void setType(TableViewCellAccessoryType type);

    // The size the mark takes for its type (nothing for None).
    static Size sizeForType(TableViewCellAccessoryType type);
    Size sizeThatFits(Size size) const override;
    void draw(GraphicsContext& context) override;

protected:
    void stateDidChange() override;

private:
    void paint(GraphicsContext& context, Rect box) const;
    void drawChevron(GraphicsContext& context, Rect box, Color color) const;
    void drawDetailButton(GraphicsContext& context, Rect box) const;
    void drawCheckmark(GraphicsContext& context, Rect box) const;

    TableViewCellAccessoryType type_;
    DrawingCache art_;
};

} // namespace ui
