#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <utility>

namespace ui {

// The view a cell's labels, picture and the application's own views live in. A label or a
// picture that changes after the cell was shown asks it for layout; it hands that back to the
// cell, whose style decides where they go.
class TableViewCellContentView : public View {
public:
    using Layout = std::function<void()>;

    explicit TableViewCellContentView(Layout layout) : layout_(std::move(layout)) {}

    // The cell goes first: from then on there is nothing to call.
    void forgetLayout() { layout_ = nullptr; }

    void layoutSubviews() override;

private:
    Layout layout_;
};

} // namespace ui
