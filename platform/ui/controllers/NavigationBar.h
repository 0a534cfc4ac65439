#pragma once

#include "platform/ui/DrawingCache.h"
#include "platform/ui/View.h"
#include "platform/ui/controllers/BarStyle.h"

#include <functional>
#include <memory>

namespace ui {

class BarButtonItem;
class Label;
class NavigationItem;

// The bar across the top of a navigation controller's screen: the shown screen's title in the
// middle, its left and right items at the sides. An item with a view of its own is shown as that
// very view, so a lookup by tag through the bar finds the view and what it holds.
class NavigationBar : public View {
public:
    static constexpr float kHeight = 44;
    // Space between an item and the bar's edge.
    static constexpr float kItemMargin = 5;

    explicit NavigationBar(Rect frame = {{0, 0}, {320, kHeight}});
    ~NavigationBar() override;

    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style);
    bool isTranslucent() const { return barStyle_ == BarStyle::BlackTranslucent; }
    // Told when the style changes (what lies under a translucent bar is laid out differently).
    void setStyleChangeHandler(std::function<void()> handler) { styleChanged_ = std::move(handler); }

    // The item shown (owned by its screen; null for none).
    NavigationItem* topItem() const { return item_; }
    void setItem(NavigationItem* item);

    void layoutSubviews() override;
    void draw(GraphicsContext& context) override;
    bool coversOpaquely(Rect rect) const override;

private:
    void itemChanged();
    void paintBackground(GraphicsContext& context, Rect box) const;
    void removeItemViews();
    void show(const std::shared_ptr<BarButtonItem>& item, std::weak_ptr<BarButtonItem>& shownItem,
              std::shared_ptr<View>& shownView);
    std::shared_ptr<View> viewFor(const std::shared_ptr<BarButtonItem>& item);

    BarStyle barStyle_ = BarStyle::Default;
    NavigationItem* item_ = nullptr;
    std::shared_ptr<Label> title_;
    std::shared_ptr<View> leftView_;
    std::shared_ptr<View> rightView_;
    std::weak_ptr<BarButtonItem> leftItem_;
    std::weak_ptr<BarButtonItem> rightItem_;
    DrawingCache background_;
    std::function<void()> styleChanged_;
};

} // namespace ui
