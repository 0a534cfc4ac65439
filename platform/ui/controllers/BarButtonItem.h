#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {

class View;

// The usual numbering.
enum class BarButtonItemStyle : int {
    Plain = 0,
    Bordered = 1,
    Done = 2,
};

// An entry of a bar: a titled button with an action, or a view of the application's own that the
// bar shows as it is.
class BarButtonItem {
public:
    using Action = std::function<void(BarButtonItem&)>;

    BarButtonItem(std::string title, BarButtonItemStyle style, Action action);
    explicit BarButtonItem(std::shared_ptr<View> customView);

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style);
    const std::shared_ptr<View>& customView() const { return customView_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int tag() const { return tag_; }
    void setTag(int tag);

    // What a tap on the item's button does.
    void trigger();

    // The bar showing the item hears of changes to its look.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    void notifyChange();

    std::string title_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    Action action_;
    std::shared_ptr<View> customView_;
    bool enabled_ = true;
    int tag_ = 0;
    std::function<void()> changed_;
};

} // namespace ui
