#pragma once

#include "platform/ui/controllers/TableViewController.h"
#include "platform/ui/controls/TextViewDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace ui {
class Button;
class SegmentedControl;
class TableViewCell;
class TextView;
} // namespace ui

class DecorationEditorViewControllerDelegate;
class DecorationInstance;

// The small form that changes a placed note's text, colour and size, in place on the instance.
class DecorationEditorViewController : public ui::TableViewController, public ui::TextViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "Cell";
    static constexpr const char* kFontFaceName = "MarkerFelt-Thin";
    static constexpr const char* kCheckedPicture = "check-mark.png";
    static constexpr const char* kUncheckedPicture = "undo-check-mark.png";
    enum Row : int { TextRow = 0, TextColorRow = 1, TextFontRow = 2 };

    explicit DecorationEditorViewController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
    ~DecorationEditorViewController() override;

    const std::shared_ptr<DecorationInstance>& instance() const { return instance_; }
    void setInstance(std::shared_ptr<DecorationInstance> instance) { instance_ = std::move(instance); }
    DecorationEditorViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(DecorationEditorViewControllerDelegate* delegate) { delegate_ = delegate; }

    int numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    int numberOfRowsInSection(ui::TableView&, int) override { return 3; }
    std::optional<float> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;

    void setupTextViewCell(ui::TableViewCell& cell);
    void setupTextColorCell(ui::TableViewCell& cell);
    void setupTextFontCell(ui::TableViewCell& cell);
    void updateColorButton(ui::Button& button);
    void setDecorationTextColor(ui::Button& button);
    void setDecorationFontSize(ui::SegmentedControl& segmentControl);

    bool textViewShouldChangeTextInRange(ui::TextView& textView, ui::TextRange range,
                                         const std::string& replacement) override;
    void textViewDidEndEditing(ui::TextView& textView) override;

    // Closes the form and has the note laid out again.
    void save();
    // Closes the form; what was already chosen stays on the instance.
    void dismiss();
    // Escape is Cancel, also while the text is being typed.
    bool handleKey(ui::Key key) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const override;

private:
    // The text as the text view shows it reaches the instance only when its editing ends.
    void endTextEditing();
    void closeForm();

    std::shared_ptr<DecorationInstance> instance_;
    DecorationEditorViewControllerDelegate* delegate_ = nullptr;
    // The text view of the text row as last built; its cell owns it.
    std::weak_ptr<ui::TextView> textView_;
};
