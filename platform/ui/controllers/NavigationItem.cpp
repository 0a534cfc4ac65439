/*
 * Holds a screen's title and side items and calls one change handler, if set, after a new value is
 * stored. An equal title or the same item pointer is ignored and causes no call.
 */
#include "platform/ui/controllers/NavigationItem.h"

namespace ui {

void NavigationItem::setTitle(std::string title)
{
    if (title == title_)
        return;
    title_ = std::move(title);
    notifyChange();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    if (item == left_)
        return;
    left_ = std::move(item);
    notifyChange();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    if (item == right_)
        return;
    right_ = std::move(item);
    notifyChange();
}

void NavigationItem::notifyChange()
{
    if (changed_)
        changed_();
}

} // namespace ui
