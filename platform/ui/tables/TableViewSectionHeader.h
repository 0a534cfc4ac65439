#pragma once

#include "platform/ui/View.h"
#include "platform/ui/tables/TableViewEnums.h"

#include <memory>
#include <string>

namespace ui {

class Label;

// A section's title above its rows. In a plain table a grey-blue bar with white bold text that
// the table keeps at its top while the section scrolls under it; in a grouped table bold text in
// the band above the section's block, aligned with the text in the block.
class TableViewSectionHeader : public View {
public:
    // Where the text begins in a plain bar.
    static constexpr float kPlainTextInset = 12;

    TableViewSectionHeader(TableViewStyle style, const std::string& title);

    Label* titleLabel() const { return label_.get(); }
    // From the left edge to the text (a grouped table sets it to its blocks' text).
    float textInset() const { return textInset_; }
    void setTextInset(float inset);

    void layoutSubviews() override;
    void draw(GraphicsContext& context) override;

private:
    TableViewStyle style_;
    float textInset_ = kPlainTextInset;
    std::shared_ptr<Label> label_;
};

} // namespace ui
