/*
 * Builds a table row and keeps its labels, picture, accessory and backgrounds in step with its
 * style, selection and size. The constructor fixes the labels for the style; later changes to the
 * accessory or the backgrounds swap subviews and ask for layout. Selection and highlight share one
 * path, updateSelectionLook(), which sets the selected background's alpha and the label colours.
 * Layout has two stages: layoutSubviews() sizes the backgrounds, accessory and content view, then
 * the content view calls back into layoutContentView() to place the picture and labels.
 */
#include "platform/ui/tables/TableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/tables/TableViewCellAccessory.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// A Value2 cell's title column, as a share of the content's width.
constexpr float kValue2TitleShare = 0.25f;
constexpr float kValue2Gap = 6;

float lineHeightOf(const Label& label)
{
    // Rounded up to whole points, so a line height of 16.7 gets 17 and the line is not cut.
    return std::ceil(label.font().lineHeight());
}

// White stands for the selection; any other colour was set by the application meanwhile.
void restoreTextColor(Label& label, Color own)
{
    if (label.textColor() == Color::white())
        label.setTextColor(own);
}
} // namespace

// selectionFill() runs in the initializer list and reads selectionStyle_, so that member must stay
// declared before defaultSelectedBackground_.
TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect{{0, 0}, {320, 44}}), style_(style), reuseIdentifier_(std::move(reuseIdentifier)),
      contentView_(std::make_shared<TableViewCellContentView>([this] { layoutContentView(); })),
      imageView_(std::make_shared<ImageView>()),
      defaultBackground_(std::make_shared<TableViewCellBackground>()),
      defaultSelectedBackground_(std::make_shared<TableViewCellBackground>(selectionFill()))
{
    backgroundView_ = defaultBackground_;
    selectedBackgroundView_ = defaultSelectedBackground_;
    // The selected background stays in the view tree and is hidden by its alpha alone, which is
    // what lets a deselection fade.
    selectedBackgroundView_->setAlpha(0);
    // The order of adding is the stacking order: background, selection over it, content in front.
    addSubview(backgroundView_);
    addSubview(selectedBackgroundView_);
    addSubview(contentView_);
    contentView_->addSubview(imageView_);
    makeLabels();
    setNeedsLayout();
}

TableViewCell::~TableViewCell()
{
    // The content view's callback and the mark's target both capture a bare this, and either view
    // may have another owner that outlives the cell, so both ties are cut here.
    contentView_->forgetLayout();
    if (accessoryMark_)
        accessoryMark_->removeTarget(this, ControlEventAllEvents);
}

void TableViewCell::makeLabels()
{
    textLabel_ = std::make_shared<Label>();
    textLabel_->setFont(Font::boldSystemFontOfSize(20));
    textLabel_->setTextColor(palette::primaryText);
    textLabel_->setLineBreakMode(LineBreakMode::TailTruncation);
    contentView_->addSubview(textLabel_);
    // The default style leaves detailTextLabel_ null. The layouts of the other styles use it
    // without a check, so they must run only for a style that made it.
    if (style_ == TableViewCellStyle::Default)
        return;
    detailTextLabel_ = std::make_shared<Label>();
    detailTextLabel_->setLineBreakMode(LineBreakMode::TailTruncation);
    switch (style_) {
    case TableViewCellStyle::Value1:
        detailTextLabel_->setFont(Font::systemFontOfSize(17));
        detailTextLabel_->setTextColor(palette::secondaryText);
        detailTextLabel_->setTextAlignment(TextAlignment::Right);
        break;
    case TableViewCellStyle::Value2:
        textLabel_->setFont(Font::boldSystemFontOfSize(12));
        textLabel_->setTextColor(palette::accent);
        textLabel_->setTextAlignment(TextAlignment::Right);
        detailTextLabel_->setFont(Font::boldSystemFontOfSize(15));
        detailTextLabel_->setTextColor(palette::primaryText);
        break;
    case TableViewCellStyle::Subtitle:
        detailTextLabel_->setFont(Font::systemFontOfSize(14));
        detailTextLabel_->setTextColor(palette::secondaryText);
        break;
    case TableViewCellStyle::Default:
        break;
    }
    contentView_->addSubview(detailTextLabel_);
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type)
{
    // The mark is made on first need and then kept: a later type only changes it, and None takes
    // it out of the cell.
    if (type == accessoryType_)
        return;
    accessoryType_ = type;
    if (type != TableViewCellAccessoryType::None && !accessoryMark_) {
        accessoryMark_ = std::make_shared<TableViewCellAccessory>(type);
        // A mark made while the row already shows blue selection must start in that state, since
        // setLabelsInverted() acts only on a change.
        accessoryMark_->setSelected(labelsInverted_);
        accessoryMark_->addTarget(this, [this](Control&) { accessoryButtonTapped(); }, ControlEventTouchUpInside);
    }
    if (accessoryMark_)
        accessoryMark_->setType(type);
    // An accessory view wins over the mark. The type is still stored, so the mark comes back when
    // setAccessoryView() is given null.
    bool showsMark = type != TableViewCellAccessoryType::None && !accessoryView_;
    if (showsMark && accessoryMark_->superview() != this)
        addSubview(accessoryMark_);
    else if (!showsMark && accessoryMark_)
        accessoryMark_->removeFromSuperview();
    setNeedsLayout();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view)
{
    if (view == accessoryView_)
        return;
    // The old view may have been moved to another parent meanwhile; removing it then would take it
    // away from there.
    if (accessoryView_ && accessoryView_->superview() == this)
        accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) {
        if (accessoryMark_)
            accessoryMark_->removeFromSuperview();
        addSubview(accessoryView_);
    } else if (accessoryMark_ && accessoryType_ != TableViewCellAccessoryType::None) {
        addSubview(accessoryMark_);
    }
    setNeedsLayout();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style)
{
    if (style == selectionStyle_)
        return;
    selectionStyle_ = style;
    defaultSelectedBackground_->setFill(selectionFill());
    // The look depends on the style too: on a selected row, going from Blue to Gray gives the
    // labels their own colours back, and None hides the selection.
    updateSelectionLook(false);
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view)
{
    if (view == backgroundView_)
        return;
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setUserInteractionEnabled(false);
        insertSubview(backgroundView_, 0);
    }
    setNeedsLayout();
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view)
{
    if (view == selectedBackgroundView_)
        return;
    if (selectedBackgroundView_)
        selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    if (selectedBackgroundView_) {
        selectedBackgroundView_->setUserInteractionEnabled(false);
        // Index 0 is the back, so with a background present the selection has to go above it or be
        // covered.
        if (backgroundView_)
            insertSubviewAbove(selectedBackgroundView_, backgroundView_.get());
        else
            insertSubview(selectedBackgroundView_, 0);
        // A view that arrives while the row is selected must show at once, because
        // updateSelectionLook() runs only when the state or the style changes.
        selectedBackgroundView_->setAlpha(showsSelection() ? 1 : 0);
    }
    setNeedsLayout();
}

void TableViewCell::setSelected(bool selected, bool animated)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    updateSelectionLook(animated);
}

void TableViewCell::setHighlighted(bool highlighted, bool animated)
{
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    updateSelectionLook(animated);
}

void TableViewCell::prepareForReuse()
{
    // Both go without animation, so the cell does not enter its new row with a fade from the old
    // one. Text, picture and accessory stay as the last row left them, so whoever fills the cell
    // must set them again.
    setHighlighted(false);
    setSelected(false);
}

void TableViewCell::setRowPlacement(TableViewStyle style, TableViewCellBackground::Position position,
                                    std::optional<Color> separatorColor)
{
    // Both defaults get the same placement, so the selection's shape matches the background it
    // covers.
    for (auto* background : {defaultBackground_.get(), defaultSelectedBackground_.get()}) {
        background->setTableStyle(style);
        background->setPosition(position);
        background->setSeparatorColor(separatorColor);
    }
}

std::optional<TableViewCellBackground::Fill> TableViewCell::selectionFill() const
{
    if (selectionStyle_ == TableViewCellSelectionStyle::Gray)
        return TableViewCellBackground::Fill{palette::selectionGray, palette::selectionGray};
    // None also lands here; its fill is never seen because showsSelection() is false for that
    // style.
    return TableViewCellBackground::Fill{palette::accent, palette::accentPressed};
}

bool TableViewCell::showsSelection() const
{
    // Either flag is enough, so ending the highlight on a row that is selected meanwhile changes
    // nothing on screen.
    return (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
}

// Showing is at once; going away fades when animated. The text turns white on blue only.
void TableViewCell::updateSelectionLook(bool animated)
{
    bool shows = showsSelection();
    if (selectedBackgroundView_) {
        View& selectedBackground = *selectedBackgroundView_;
        if (animated && !shows)
            ViewAnimation::animate(kDeselectionDuration, [&] { selectedBackground.setAlpha(0); });
        else
            ViewAnimation::withoutAnimation([&] { selectedBackground.setAlpha(shows ? 1 : 0); });
    }
    setLabelsInverted(shows && selectionStyle_ == TableViewCellSelectionStyle::Blue);
}

void TableViewCell::setLabelsInverted(bool inverted)
{
    // This return protects the saved colours. When a highlighted row becomes selected, inverted is
    // true a second time; saving again would record white as the label's own colour.
    if (inverted == labelsInverted_)
        return;
    labelsInverted_ = inverted;
    if (accessoryMark_)
        accessoryMark_->setSelected(inverted);
    if (inverted) {
        textColor_ = textLabel_->textColor();
        textLabel_->setTextColor(Color::white());
        if (detailTextLabel_) {
            detailTextColor_ = detailTextLabel_->textColor();
            detailTextLabel_->setTextColor(Color::white());
        }
        return;
    }
    restoreTextColor(*textLabel_, textColor_);
    if (detailTextLabel_)
        restoreTextColor(*detailTextLabel_, detailTextColor_);
}

void TableViewCell::accessoryButtonTapped()
{
    // A cell that is not directly inside a table ignores the tap.
    if (auto* table = dynamic_cast<TableView*>(superview()))
        table->accessoryButtonTappedInCell(*this);
}

// Layout

void TableViewCell::layoutSubviews()
{
    Rect b = bounds();
    if (backgroundView_)
        backgroundView_->setFrame(b);
    if (selectedBackgroundView_)
        selectedBackgroundView_->setFrame(b);
    // Comes before the content view's frame, whose width is what the accessory leaves.
    float contentWidth = layoutAccessory(b);
    contentView_->setFrame({{0, 0}, {contentWidth, b.height()}});
    // The content view lays out next, in the same pass.
    contentView_->setNeedsLayout();
}

void TableViewCell::layoutContentView()
{
    // Uses the content view's size, not the cell's, so the labels stay clear of the accessory.
    layoutContent(contentView_->bounds().size);
}

// The content view's width: up to where the accessory begins.
float TableViewCell::layoutAccessory(Rect b)
{
    View* accessory = accessoryView_.get();
    // setAccessoryType() makes the mark for any type but None, so the pointer is set here.
    if (!accessory && accessoryType_ != TableViewCellAccessoryType::None)
        accessory = accessoryMark_.get();
    if (!accessory)
        return b.width();
    Size size = accessory->frame().size;
    // In a 320 by 44 cell, a 20 by 20 accessory lands at x 290, y 12, and the content becomes 290
    // wide.
    Point origin{b.width() - kPadding - size.width, std::round((b.height() - size.height) / 2)};
    accessory->setFrame({origin, size});
    // In a cell narrower than the accessory and its padding the origin is negative; the content
    // then gets no width.
    return std::max(0.0f, origin.x);
}

void TableViewCell::layoutContent(Size size)
{
    float x = layoutImage(size);
    switch (style_) {
    case TableViewCellStyle::Default: layoutDefaultLabels(x, size); break;
    case TableViewCellStyle::Value1: layoutValue1Labels(x, size); break;
    case TableViewCellStyle::Value2: layoutValue2Labels(x, size); break;
    case TableViewCellStyle::Subtitle: layoutSubtitleLabels(x, size); break;
    }
}

// Where the text begins: after the picture, if there is one.
float TableViewCell::layoutImage(Size size)
{
    const auto& image = imageView_->image();
    if (!image || image->width() <= 0 || image->height() <= 0) {
        imageView_->setFrame({});
        return kPadding;
    }
    Size shown{image->width(), image->height()};
    // Only shrinks, keeping the proportions: an 88 by 88 picture in a 44 high row shows at 44 by
    // 44 and the text begins at 64. While the row has no height, the picture keeps its own size.
    if (shown.height > size.height && size.height > 0)
        shown = {shown.width * size.height / shown.height, size.height};
    imageView_->setFrame({{kPadding, std::round((size.height - shown.height) / 2)}, shown});
    return kPadding + shown.width + kPadding;
}

void TableViewCell::layoutDefaultLabels(float x, Size size)
{
    textLabel_->setFrame({{x, 0}, {std::max(0.0f, size.width - kPadding - x), size.height}});
}

// The value keeps its whole width as long as the title keeps some room.
void TableViewCell::layoutValue1Labels(float x, Size size)
{
    float right = size.width - kPadding;
    float available = std::max(0.0f, right - x);
    float valueWidth = 0;
    // The cap takes effect in narrow rows. With 320 of width and x at 10, 300 is available: a
    // value of 80 leaves the title 210, while one of 250 is cut to 180 and leaves 110, after the
    // padding between them.
    if (!detailTextLabel_->text().empty())
        valueWidth = std::min(std::ceil(detailTextLabel_->sizeThatFits({0, 0}).width), available * 0.6f);
    detailTextLabel_->setFrame({{right - valueWidth, 0}, {valueWidth, size.height}});
    float titleWidth = valueWidth > 0 ? available - valueWidth - kPadding : available;
    textLabel_->setFrame({{x, 0}, {std::max(0.0f, titleWidth), size.height}});
}

void TableViewCell::layoutValue2Labels(float x, Size size)
{
    float right = size.width - kPadding;
    // At a width of 320 the column ends at 80, so a title from x 10 is 70 wide and the value runs
    // from 86 to 310. A picture that reaches past the column leaves the title no width and pushes
    // the value right.
    float column = std::round(size.width * kValue2TitleShare);
    textLabel_->setFrame({{x, 0}, {std::max(0.0f, column - x), size.height}});
    float valueX = std::max(x, column) + kValue2Gap;
    detailTextLabel_->setFrame({{valueX, 0}, {std::max(0.0f, right - valueX), size.height}});
}

// Title and detail stacked as one block, centred: the title above the middle, the detail below.
void TableViewCell::layoutSubtitleLabels(float x, Size size)
{
    float width = std::max(0.0f, size.width - kPadding - x);
    float titleHeight = lineHeightOf(*textLabel_);
    float detailHeight = lineHeightOf(*detailTextLabel_);
    // Line heights of 24 and 17 in a 44 high row give a top of 2, with the detail at 26. The
    // heights come from the fonts, so an empty detail still keeps its space; in a row too low for
    // both, top is negative and the block spills over both edges.
    float top = std::round((size.height - titleHeight - detailHeight) / 2);
    textLabel_->setFrame({{x, top}, {width, titleHeight}});
    detailTextLabel_->setFrame({{x, top + titleHeight}, {width, detailHeight}});
}

} // namespace ui
