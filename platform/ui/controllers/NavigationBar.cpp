/*
 * Puts one navigation item on screen and keeps it up to date. Taking an item installs a change
 * handler on it; each change comes back through itemChanged, which sets the title text, swaps the
 * side views whose items differ and lays the bar out at once. A side view is either the item's own
 * custom view or a button made here whose tap triggers the item. The bar holds its navigation item
 * by plain pointer, so the item must be alive until another one, or null, is set or the bar is
 * destroyed. The background is painted through a cache that a change of style empties.
 */
#include "platform/ui/controllers/NavigationBar.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/TextMeasurement.h"
#include "platform/ui/controllers/BarButton.h"
#include "platform/ui/controllers/NavigationItem.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
constexpr float kTitleGap = 8;
constexpr Color kDefaultTop{0.47f, 0.55f, 0.66f, 1};
constexpr Color kDefaultBottom{0.28f, 0.36f, 0.47f, 1};

Font titleFont()
{
    return Font::boldSystemFontOfSize(20);
}

// A view wider than the bar less its margins keeps less margin, and one as wide as the bar none.
float marginFor(float itemWidth, float barWidth)
{
    // In a bar 320 wide, a view of 100 gets the full margin of 5, one of 316 gets 2, and one of
    // 330 would get -5 and is held at 0.
    return std::clamp((barWidth - itemWidth) / 2, 0.0f, NavigationBar::kItemMargin);
}
} // namespace

NavigationBar::NavigationBar(Rect frame) : View(frame)
{
    title_ = std::make_shared<Label>();
    title_->setFont(titleFont());
    title_->setTextColor(palette::panelText);
    title_->setTextAlignment(TextAlignment::Center);
    addSubview(title_);
    setAutoresizingMask(AutoresizingFlexibleWidth);
}

NavigationBar::~NavigationBar()
{
    // The handlers capture this bar, and both the navigation item and its button items can outlive
    // it, so all of them are taken off here.
    if (item_)
        item_->setChangeHandler(nullptr);
    removeItemViews();
}

void NavigationBar::setBarStyle(BarStyle style)
{
    if (style == barStyle_)
        return;
    barStyle_ = style;
    // The kept art has the old style's colours, so it is dropped as well as asking for a redraw.
    background_.invalidate();
    setNeedsDisplay();
    if (styleChanged_)
        styleChanged_();
}

void NavigationBar::setItem(NavigationItem* item)
{
    if (item == item_)
        return;
    // The old item must still be alive here. Without this, its later changes would go on
    // refreshing a bar that shows another item.
    if (item_)
        item_->setChangeHandler(nullptr);
    item_ = item;
    if (item_)
        item_->setChangeHandler([this] { itemChanged(); });
    itemChanged();
}

// Views change only for items that changed: a finger on a button keeps its button, and a
// custom view stays where it is (with whatever has the keyboard inside it).
void NavigationBar::itemChanged()
{
    // With no item the title is emptied and both sides are cleared by the same path.
    title_->setText(item_ ? item_->title() : std::string());
    auto left = item_ ? item_->leftBarButtonItem() : nullptr;
    auto right = item_ ? item_->rightBarButtonItem() : nullptr;
    show(left, leftItem_, leftView_);
    show(right, rightItem_, rightView_);
    setNeedsLayout();
    layoutIfNeeded();
}

void NavigationBar::show(const std::shared_ptr<BarButtonItem>& item, std::weak_ptr<BarButtonItem>& shownItem,
                         std::shared_ptr<View>& shownView)
{
    // Null never takes this way out, so showing null always clears the side. An item that has
    // since been destroyed locks to null and so counts as different from any new one.
    if (item && item == shownItem.lock())
        return;
    if (auto old = shownItem.lock())
        old->setChangeHandler(nullptr);
    // A custom view may have been put into another parent meanwhile; then it is left there.
    if (shownView && shownView->superview() == this)
        shownView->removeFromSuperview();
    shownItem = item;
    shownView = viewFor(item);
    if (shownView)
        addSubview(shownView);
}

void NavigationBar::removeItemViews()
{
    show(nullptr, leftItem_, leftView_);
    show(nullptr, rightItem_, rightView_);
}

std::shared_ptr<View> NavigationBar::viewFor(const std::shared_ptr<BarButtonItem>& item)
{
    if (!item)
        return nullptr;
    if (item->customView()) {
        // A custom view has no button to refresh, so a handler left from an earlier showing is
        // removed.
        item->setChangeHandler(nullptr);
        return item->customView();
    }
    auto button = std::make_shared<BarButton>(item);
    button->setTag(item->tag());
    // The handler is stored in the item, so a strong pointer in it would keep the button alive as
    // long as the item.
    std::weak_ptr<BarButton> weakButton = button;
    item->setChangeHandler([this, weakButton] {
        if (auto shown = weakButton.lock()) {
            shown->update();
            setNeedsLayout();
        }
    });
    // The tap goes through a weak pointer too: once the item is gone, touching the button does
    // nothing.
    std::weak_ptr<BarButtonItem> weakItem = item;
    button->addTarget(this, [weakItem](Control&) {
        if (auto shown = weakItem.lock())
            shown->trigger();
    }, ControlEventTouchUpInside);
    return button;
}

void NavigationBar::layoutSubviews()
{
    const float width = bounds().width();
    const float height = bounds().height();
    float leftEdge = 0;
    float rightEdge = width;
    // Side views keep their own size and are centred in height on whole points: one 30 high in a
    // bar of 44 sits at y 7.
    if (leftView_) {
        Size size = leftView_->frame().size;
        float margin = marginFor(size.width, width);
        leftView_->setFrame({{margin, std::round((height - size.height) / 2)}, size});
        leftEdge = margin + size.width + kTitleGap;
    }
    if (rightView_) {
        Size size = rightView_->frame().size;
        float margin = marginFor(size.width, width);
        rightView_->setFrame({{width - margin - size.width, std::round((height - size.height) / 2)}, size});
        rightEdge = width - margin - size.width - kTitleGap;
    }
    // Centred on the bar when the items leave room, else in the room between them.
    float titleWidth = std::min(sizeOfText(title_->text(), titleFont()).width, std::max(0.0f, rightEdge - leftEdge));
    // With a 100 wide left view in a bar of 320, the left edge is 5 + 100 + 8 = 113. A title 160
    // wide would be centred at 80, so it is pushed to 113. The inner max keeps the upper bound
    // from falling below the lower one when the side views meet, which std::clamp requires.
    float x = std::clamp(std::round((width - titleWidth) / 2), leftEdge, std::max(leftEdge, rightEdge - titleWidth));
    title_->setFrame({{x, 0}, {titleWidth, height}});
    title_->setHidden(titleWidth <= 0);
}

// Content scrolling under a translucent bar has it drawn again every frame.
void NavigationBar::draw(GraphicsContext& context)
{
    background_.draw(context, {{0, 0}, bounds().size},
                     [this](GraphicsContext& art, Rect box) { paintBackground(art, box); });
}

void NavigationBar::paintBackground(GraphicsContext& context, Rect box) const
{
    // Each style but Default takes the dark colours; BlackTranslucent also lowers their alpha
    // below.
    const bool black = barStyle_ != BarStyle::Default;
    Color top = black ? palette::barTop : kDefaultTop;
    Color bottom = black ? palette::barBottom : kDefaultBottom;
    if (isTranslucent()) {
        top.a = palette::barTranslucentAlpha;
        bottom.a = palette::barTranslucentAlpha;
    }
    context.fillPath(Path::rect(box), LinearGradient::vertical(box, top, bottom));
    Color highlight = black ? palette::barHighlight : Color{0.62f, 0.69f, 0.78f, 1};
    // The top line takes the gradient's alpha, or it would stay solid on a translucent bar.
    highlight.a = top.a;
    context.fillHairline({0, 0}, box.width(), highlight);
    // Moved up by its own thickness, so that the line falls inside the box.
    context.fillHairline({0, box.height() - context.hairlineWidth()}, box.width(), palette::barShadow);
}

bool NavigationBar::coversOpaquely(Rect rect) const
{
    // True only when the whole rectangle lies inside the bar, since the intersection must equal
    // it. A translucent bar answers false because what lies beneath it shows through.
    return !isTranslucent() && Rect{{0, 0}, bounds().size}.intersection(rect) == rect;
}

} // namespace ui
