/*
 * Runs a three-row table form that edits one shared note in place. The table asks for its cells,
 * each setup method fills a row with a control showing the note's present value, and the control's
 * callback writes back to the same instance. Colour and size are written at the tap, while the
 * text is written when its typing ends. Saving and cancelling both close the form, but saving
 * alone ends the typing first and then tells the delegate. The instance has to be set before the
 * table builds its cells, or the rows get no controls.
 */
#include "workbench/decorations/DecorationEditorViewController.h"

#include "common/CommonUtils.h"
#include "platform/media/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/tables/TableViewCell.h"
#include "workbench/decorations/DecorationEditorViewControllerDelegate.h"
#include "workbench/decorations/DecorationInstance.h"

#include <array>
#include <cstddef>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

constexpr float kTextRowHeight = 120;
constexpr float kOtherRowHeight = 50;
constexpr float kTitleFontSize = 13;
constexpr ui::Size kTextViewSize = {200, 100};
constexpr float kTextViewFontSize = 14;
constexpr ui::Size kSwatchStripSize = {180, 32};
constexpr float kSwatchSide = 32;
// Leaves 5 points between swatches: the five start at 0, 37, 74, 111 and 148, and the last ends at
// 148 + 32 = 180, the width of the strip. Another colour needs a wider strip.
constexpr float kSwatchStep = 37;
// Indexed by segment number, so the order must match the small, medium and big titles in
// setupTextFontCell.
constexpr std::array<float, 3> kFontSizes = {13, 16, 18};
constexpr int kMediumSegment = 1;

const std::array<ui::Color, 5>& swatchColors()
{
    static const std::array<ui::Color, 5> colors = {ui::Color::black(), ui::Color::blue(), ui::Color::green(),
                                                    ui::Color::purple(), ui::Color::red()};
    return colors;
}

// Used both to store a chosen size and to find it again when the size row is built, so the two
// sides compare the same face.
ui::Font noteFontOfSize(float size)
{
    return ui::Font::fontWithName(DecorationEditorViewController::kFontFaceName, size);
}

} // namespace

DecorationEditorViewController::DecorationEditorViewController(ui::TableViewStyle style)
    : ui::TableViewController(style)
{
    setTitle(CommonUtils::localized("decoration.title"));
    navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(
        CommonUtils::localized("cancel"), ui::BarButtonItemStyle::Bordered, [this](ui::BarButtonItem&) { dismiss(); }));
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
        CommonUtils::localized("save"), ui::BarButtonItemStyle::Bordered, [this](ui::BarButtonItem&) { save(); }));
}

DecorationEditorViewController::~DecorationEditorViewController()
{
    // The text view may outlive the form (a cell still held elsewhere); it must not call back.
    if (auto textView = textView_.lock())
        textView->setDelegate(nullptr);
}

std::optional<float> DecorationEditorViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                              const ui::IndexPath& indexPath)
{
    return indexPath.row == TextRow ? kTextRowHeight : kOtherRowHeight;
}

std::shared_ptr<ui::TableViewCell> DecorationEditorViewController::cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    // All three rows share one identifier, so a cell handed back here may have shown a different
    // row.
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    } else {
        // The control of the row the cell showed before goes first.
        cell->setAccessoryView(nullptr);
        cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    }
    // The text and size rows read the instance without checking it, so nothing is set up while
    // there is none.
    if (!instance_)
        return cell;
    switch (indexPath.row) {
    case TextRow: setupTextViewCell(*cell); break;
    case TextColorRow: setupTextColorCell(*cell); break;
    case TextFontRow: setupTextFontCell(*cell); break;
    default: break;
    }
    return cell;
}

namespace {

void setRowTitle(ui::TableViewCell& cell, const std::string& key)
{
    cell.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell.textLabel()->setText(CommonUtils::localized(key));
    cell.textLabel()->setFont(ui::Font::boldSystemFontOfSize(kTitleFontSize));
}

} // namespace

void DecorationEditorViewController::setupTextViewCell(ui::TableViewCell& cell)
{
    setRowTitle(cell, "decoration.text");
    auto textView = std::make_shared<ui::TextView>(ui::Rect{{0, 0}, kTextViewSize});
    textView->setText(instance_->text());
    textView->setDelegate(this);
    textView->setFont(ui::Font::systemFontOfSize(kTextViewFontSize));
    textView->setReturnKeyType(ui::ReturnKeyType::Done);
    cell.setAccessoryView(textView);
    // A weak reference is enough to end the typing later, and it empties by itself once the view
    // is gone.
    textView_ = textView;
    // Typing starts as soon as the row is built, without a tap on the text.
    textView->becomeFirstResponder();
}

void DecorationEditorViewController::setupTextColorCell(ui::TableViewCell& cell)
{
    setRowTitle(cell, "decoration.text_color");
    auto strip = std::make_shared<ui::View>(ui::Rect{{0, 0}, kSwatchStripSize});
    float x = 0;
    for (const ui::Color& color : swatchColors()) {
        auto swatch = std::make_shared<ui::Button>(ui::Rect{{x, 0}, {kSwatchSide, kSwatchSide}});
        swatch->setBackgroundColor(color);
        // Needs the background colour set just before, since the check mark is chosen by comparing
        // that colour with the note's.
        updateColorButton(*swatch);
        swatch->addTarget(
            this, [this](ui::Control& control) { setDecorationTextColor(static_cast<ui::Button&>(control)); },
            ui::ControlEventTouchUpInside);
        strip->addSubview(swatch);
        x += kSwatchStep;
    }
    cell.setAccessoryView(strip);
}

void DecorationEditorViewController::setupTextFontCell(ui::TableViewCell& cell)
{
    setRowTitle(cell, "decoration.font_size");
    auto segmentControl = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{
        CommonUtils::localized("decoration.font_size.small"), CommonUtils::localized("decoration.font_size.medium"),
        CommonUtils::localized("decoration.font_size.big")});
    segmentControl->setSegmentedControlStyle(ui::SegmentedControlStyle::Bar);
    segmentControl->addTarget(
        this,
        [this](ui::Control& control) { setDecorationFontSize(static_cast<ui::SegmentedControl&>(control)); },
        ui::ControlEventValueChanged);
    // A note whose font equals none of the three gets no segment selected here, and its font stays
    // as it is until a segment is picked.
    for (std::size_t segment = 0; segment < kFontSizes.size(); ++segment) {
        if (instance_->textFont() == noteFontOfSize(kFontSizes[segment]))
            segmentControl->setSelectedSegmentIndex(static_cast<int>(segment));
    }
    cell.setAccessoryView(segmentControl);
}

void DecorationEditorViewController::updateColorButton(ui::Button& button)
{
    bool chosen = instance_ && button.backgroundColor() == instance_->textColor();
    button.setImage(media::Image::named(chosen ? kCheckedPicture : kUncheckedPicture));
}

void DecorationEditorViewController::setDecorationTextColor(ui::Button& button)
{
    if (!instance_ || !button.backgroundColor())
        return;
    instance_->setTextColor(*button.backgroundColor());
    ui::View* strip = button.superview();
    if (!strip)
        return;
    // Every swatch is redrawn, not just the tapped one, so that the one chosen before loses its
    // check mark.
    for (const auto& subview : strip->subviews()) {
        ui::View& view = *subview;
        // Only the swatches themselves: a button of another kind there is not one.
        if (typeid(view) == typeid(ui::Button))
            updateColorButton(static_cast<ui::Button&>(view));
    }
}

void DecorationEditorViewController::setDecorationFontSize(ui::SegmentedControl& segmentControl)
{
    if (!instance_)
        return;
    int segment = segmentControl.selectedSegmentIndex();
    // Anything but the first and last segment, no selection included, counts as medium, which also
    // keeps the index inside the array: 0 gives 13 points, 2 gives 18, and 1 or -1 gives 16.
    if (segment != 0 && segment != 2)
        segment = kMediumSegment;
    instance_->setTextFont(noteFontOfSize(kFontSizes[static_cast<std::size_t>(segment)]));
}

bool DecorationEditorViewController::textViewShouldChangeTextInRange(ui::TextView& textView, ui::TextRange,
                                                                     const std::string& replacement)
{
    // The return key is Done: it ends the typing and never breaks the line.
    if (replacement == "\n") {
        textView.resignFirstResponder();
        // Refusing the change keeps the line break out of the text. Only a replacement that is
        // exactly one line break is caught; a longer one containing line breaks goes in unchanged.
        return false;
    }
    return true;
}

// The one place where the form writes the text to the note; the return key and endTextEditing both
// get here by making the text view give up the keyboard.
void DecorationEditorViewController::textViewDidEndEditing(ui::TextView& textView)
{
    if (instance_)
        instance_->setText(textView.text());
}

void DecorationEditorViewController::save()
{
    // The delegate lays the note out from the instance, so typing still going on ends first.
    endTextEditing();
    // Closing may let go of the last owner of the form.
    auto keepAlive = weak_from_this().lock();
    // Taken before closing, this share keeps the note alive for the delegate call. It is null when
    // no note was set.
    std::shared_ptr<DecorationInstance> saved = instance_;
    closeForm();
    if (delegate_)
        delegate_->didSaveDecoration(saved);
}

// Unlike save, this neither ends the typing itself nor tells the delegate, and it does not restore
// a colour or size already picked.
void DecorationEditorViewController::dismiss()
{
    closeForm();
}

bool DecorationEditorViewController::handleKey(ui::Key key)
{
    if (key != ui::Key::Escape)
        return false;
    dismiss();
    return true;
}

bool DecorationEditorViewController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const
{
    return orientation == ui::InterfaceOrientation::Portrait;
}

void DecorationEditorViewController::endTextEditing()
{
    auto textView = textView_.lock();
    // When nothing is being typed there is nothing to hand over, as the text was stored when its
    // editing ended.
    if (!textView || !textView->isEditing())
        return;
    textView->resignFirstResponder();
}

void DecorationEditorViewController::closeForm()
{
    // Inside a navigation controller, that controller is what was presented and has to be
    // dismissed; without one, the form itself is.
    ui::ViewController* presented = navigationController();
    if (!presented)
        presented = this;
    presented->dismissModalViewControllerAnimated(true);
}
