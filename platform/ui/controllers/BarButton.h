#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/DrawingCache.h"
#include "platform/ui/controllers/BarButtonItem.h"

#include <memory>

namespace ui {

class Label;

// The button a bar shows for a titled item: a rounded, shaded capsule (blue for the Done style)
// that runs the item's action on touch-up inside.
class BarButton : public Control {
public:
    static constexpr float kHeight = 30;

    explicit BarButton(std::shared_ptr<BarButtonItem> item);

    const std::shared_ptr<BarButtonItem>& item() const { return item_; }
    // Takes the item's title, style and state again.
    void update();

    void draw(GraphicsContext& context) override;
    Size sizeThatFits(Size size) const override;

protected:
    void stateDidChange() override;

private:
    void paintCapsule(GraphicsContext& context, Rect box) const;

    std::shared_ptr<BarButtonItem> item_;
    std::shared_ptr<Label> title_;
    DrawingCache capsule_;
};

} // namespace ui
