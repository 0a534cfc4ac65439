#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/View.h"
#include "platform/ui/tables/TableViewCellBackground.h"
#include "platform/ui/tables/TableViewCellContentView.h"
#include "platform/ui/tables/TableViewEnums.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class ImageView;
class Label;
class TableViewCellAccessory;

// One row of a table: labels and an optional picture laid out by the cell's style inside the
// content view, an accessory at the right end, and a background behind them that shows the row's
// part of the table's look. The application adds its own views to the content view, whose frame
// is the cell's bounds less the accessory's area. A label's text or font, or the picture, changed
// while the cell shows lays the content out again at the next layout.
class TableViewCell : public View {
public:
    // From the cell's edges to the text and to the accessory, and between the picture and the text.
    static constexpr float kPadding = 10;
    // How long a selection takes to fade when it goes animated.
    static constexpr double kDeselectionDuration = 0.3;

    TableViewCell(TableViewCellStyle style, std::string reuseIdentifier);
    ~TableViewCell() override;

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    View* contentView() const { return contentView_.get(); }
    // Bold system font of 20, black, shortened at the end when too long.
    Label* textLabel() const { return textLabel_.get(); }
    // Null for the default style.
    Label* detailTextLabel() const { return detailTextLabel_.get(); }
    // At the left, in its picture's size (no larger than the row), when it has a picture.
    ImageView* imageView() const { return imageView_.get(); }

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // Replaces the accessory type's mark; keeps its size and sits kPadding from the right edge,
    // centred vertically.
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style);

    // Behind everything; the default is the table's look for the row (null: nothing).
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    // Over the background while the row is selected or highlighted; the default follows the
    // selection style (null: no look).
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    bool isSelected() const { return selected_; }
    void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted, bool animated = false);

    // Called when the table hands the cell out again for another row. Clears the selection and
    // the highlight; an override resets what else it changed, after calling this.
    virtual void prepareForReuse();

    // Set by the table that shows the cell: its style, where the row lies in its section and the
    // separator colour (none: no separators), for the default backgrounds.
    void setRowPlacement(TableViewStyle style, TableViewCellBackground::Position position,
                         std::optional<Color> separatorColor);

    void layoutSubviews() override;

private:
    void makeLabels();
    std::optional<TableViewCellBackground::Fill> selectionFill() const;
    bool showsSelection() const;
    void updateSelectionLook(bool animated);
    void setLabelsInverted(bool inverted);
    void layoutContentView();
    void accessoryButtonTapped();

    float layoutAccessory(Rect bounds);
    void layoutContent(Size size);
    float layoutImage(Size size);
    void layoutDefaultLabels(float x, Size size);
    void layoutValue1Labels(float x, Size size);
    void layoutValue2Labels(float x, Size size);
    void layoutSubtitleLabels(float x, Size size);

    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<TableViewCellContentView> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    std::shared_ptr<TableViewCellAccessory> accessoryMark_;
    std::shared_ptr<View> accessoryView_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Blue;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    // The defaults while the application has not replaced them.
    std::shared_ptr<TableViewCellBackground> defaultBackground_;
    std::shared_ptr<TableViewCellBackground> defaultSelectedBackground_;
    bool selected_ = false;
    bool highlighted_ = false;
    // The labels' own colours while they show white on a selection; one the application sets
    // meanwhile is its own from then on.
    bool labelsInverted_ = false;
    Color textColor_;
    Color detailTextColor_;
};

} // namespace ui
