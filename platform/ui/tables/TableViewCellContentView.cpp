/*
 * Passes a layout request to the stored callback, unless forgetLayout cleared it.
 */
#include "platform/ui/tables/TableViewCellContentView.h"

namespace ui {

void TableViewCellContentView::layoutSubviews()
{
    if (layout_)
        layout_();
}

} // namespace ui
