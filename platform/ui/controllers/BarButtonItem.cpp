/*
 * Holds what a bar entry shows and does, and calls the change handler when title, style, enabled
 * state or tag takes a different value. Setting an equal value returns early, so the handler isn't
 * run for nothing.
 */
#include "platform/ui/controllers/BarButtonItem.h"

namespace ui {

BarButtonItem::BarButtonItem(std::string title, BarButtonItemStyle style, Action action)
    : title_(std::move(title)), style_(style), action_(std::move(action))
{
}

// Title and action stay empty here, so trigger() does nothing for such an item.
BarButtonItem::BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView)) {}

void BarButtonItem::setTitle(std::string title)
{
    if (title == title_)
        return;
    title_ = std::move(title);
    notifyChange();
}

void BarButtonItem::setStyle(BarButtonItemStyle style)
{
    if (style == style_)
        return;
    style_ = style;
    notifyChange();
}

void BarButtonItem::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    notifyChange();
}

void BarButtonItem::setTag(int tag)
{
    if (tag == tag_)
        return;
    tag_ = tag;
    notifyChange();
}

// A disabled item ignores the call.
void BarButtonItem::trigger()
{
    if (enabled_ && action_) {
        // The action may let go of the item (a screen closing itself).
        auto action = action_;
        action(*this);
    }
}

void BarButtonItem::notifyChange()
{
    if (changed_)
        changed_();
}

} // namespace ui
