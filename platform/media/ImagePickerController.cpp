/*
 * Builds the picker's screen and carries one answer from the photo library backend to the
 * delegate. When the picker appears, when its button is pressed, or when a delegate is set while
 * it is on screen, the backend is asked; the reply comes back through finishWithFile or cancel.
 * Both do nothing unless isAwaitingAnswer holds, which depends on onScreen_, answered_ and
 * delegate_ together. The views exist only between loadView and viewDidUnload, while message_
 * outlives them.
 */
#include "platform/media/ImagePickerController.h"

#include "platform/media/ImagePickerControllerDelegate.h"
#include "platform/media/PhotoLibraryBackend.h"
#include "platform/media/PickedPhoto.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/alerts/PanelButtonArt.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/BarStyle.h"
#include "platform/ui/controllers/NavigationBar.h"

#include <filesystem>

namespace media {

namespace {

constexpr float kHintHeight = 60;
constexpr float kSideMargin = 20;
constexpr float kButtonGap = 16;
constexpr ui::Size kButtonSize{240, 44};
constexpr float kMessageHeight = 60;

ui::Color screenColour()
{
    // Alpha is forced to 1 because loadView marks the root view as opaque.
    return ui::withAlpha(ui::palette::panel, 1);
}

std::shared_ptr<ui::Label> centredLabel(ui::Font font, ui::Color colour)
{
    auto label = std::make_shared<ui::Label>();
    label->setFont(std::move(font));
    label->setTextColor(colour);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin
                               | ui::AutoresizingFlexibleBottomMargin);
    return label;
}

std::string fileName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

std::string messageFor(PickedPhoto::Problem problem, const std::string& path)
{
    const std::string name = fileName(path);
    switch (problem) {
    case PickedPhoto::Problem::Unreadable: return name + " cannot be read.";
    case PickedPhoto::Problem::UnsupportedFormat: return name + " is in a picture format that cannot be opened here.";
    case PickedPhoto::Problem::NotAPicture: break;
    }
    // NotAPicture leaves the switch to end here, so this text also serves any value without a case
    // of its own.
    return name + " is not a picture.";
}

// What the presentation gives a screen that is not laid out under the status bar.
ui::Rect belowStatusBar(ui::Rect screen)
{
    // The height shrinks by as much as the top moves down, so the bottom edge stays on the
    // screen's: a 480 high screen under a 20 high status bar gives a rectangle from 20 to 480.
    return {{0, ui::Screen::kStatusBarHeight}, {screen.width(), screen.height() - ui::Screen::kStatusBarHeight}};
}

} // namespace

ImagePickerController::ImagePickerController()
{
    setTitle("Photos");
    // The handler captures a plain this; a shared pointer held by the picker's own button would
    // keep the picker alive for good.
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
        "Cancel", ui::BarButtonItemStyle::Bordered, [this](ui::BarButtonItem&) { cancel(); }));
}

ImagePickerController::~ImagePickerController()
{
    // The bar was given a plain pointer to this picker's navigation item and may be kept longer by
    // the view tree, so the pointer is cleared first. There is no bar when the view was never
    // loaded or has been unloaded.
    if (bar_)
        bar_->setItem(nullptr);
}

std::shared_ptr<ImagePickerController> ImagePickerController::sharedSelf()
{
    // Gives null when no shared pointer owns the picker any more, as during destruction.
    return std::static_pointer_cast<ImagePickerController>(weak_from_this().lock());
}

void ImagePickerController::loadView()
{
    auto root = std::make_shared<ui::View>(belowStatusBar(ui::Screen::mainScreen().bounds()));
    root->setBackgroundColor(screenColour());
    root->setOpaque(true);
    buildBar(*root);
    buildHint(*root);
    // The view has to be set before layOutHint, which measures view(), and the bar and hint built
    // before it, since it reads and places them.
    setView(root);
    layOutHint();
    // Puts back a message that was set while no label existed. The argument is a copy, so
    // showMessage can move it into message_ again.
    showMessage(message_);
}

void ImagePickerController::buildBar(ui::View& root)
{
    bar_ = std::make_shared<ui::NavigationBar>(
        ui::Rect{{0, 0}, {root.bounds().width(), ui::NavigationBar::kHeight}});
    bar_->setBarStyle(ui::BarStyle::Black);
    bar_->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    bar_->setItem(&navigationItem());
    root.addSubview(bar_);
}

void ImagePickerController::buildHint(ui::View& root)
{
    hint_ = centredLabel(ui::Font::boldSystemFontOfSize(24), ui::palette::panelText);
    hint_->setText("Drop a picture here");
    root.addSubview(hint_);

    chooseButton_ = std::make_shared<ui::Button>(ui::Rect{{0, 0}, kButtonSize});
    chooseButton_->setTitle("Choose from Pictures...");
    chooseButton_->setTitleFont(ui::Font::boldSystemFontOfSize(17));
    chooseButton_->setTitleColor(ui::palette::panelText);
    chooseButton_->setBackgroundImage(
        ui::PanelButtonArt::picture(kButtonSize, ui::palette::panelButtonTop, ui::palette::panelButtonBottom));
    chooseButton_->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin
                                       | ui::AutoresizingFlexibleTopMargin | ui::AutoresizingFlexibleBottomMargin);
    chooseButton_->addTarget(this, [this](ui::Control&) { chooseRequested(); }, ui::ControlEventTouchUpInside);
    root.addSubview(chooseButton_);

    messageLabel_ = centredLabel(ui::Font::systemFontOfSize(15), ui::palette::panelSecondaryText);
    root.addSubview(messageLabel_);
}

// The hint and the button sit together in the middle of what the bar leaves; the message below.
void ImagePickerController::layOutHint()
{
    // The hint, gap and button form a block of 60 + 16 + 44 = 120. In a view 460 high with a bar
    // ending at 44, the middle is 252, so the hint starts at 192, the button at 268 and the
    // message at 328. The message is not counted in the centring, so showing or hiding it moves
    // nothing.
    const ui::Rect bounds = view()->bounds();
    const float top = bar_->frame().maxY();
    const float middle = top + (bounds.maxY() - top) / 2;
    const float width = bounds.width() - 2 * kSideMargin;
    const float blockHeight = kHintHeight + kButtonGap + kButtonSize.height;
    const float blockTop = middle - blockHeight / 2;
    hint_->setFrame({{kSideMargin, blockTop}, {width, kHintHeight}});
    chooseButton_->setFrame({{bounds.midX() - kButtonSize.width / 2, blockTop + kHintHeight + kButtonGap}, kButtonSize});
    messageLabel_->setFrame({{kSideMargin, chooseButton_->frame().maxY() + kButtonGap}, {width, kMessageHeight}});
}

void ImagePickerController::viewDidUnload()
{
    // Cleared before the reference is dropped, because another owner could keep the bar with its
    // pointer to the navigation item.
    bar_->setItem(nullptr);
    bar_.reset();
    hint_.reset();
    chooseButton_.reset();
    messageLabel_.reset();
}

void ImagePickerController::showMessage(std::string message)
{
    // Stored before the label is checked, so that message() is right and loadView can show the
    // text later.
    message_ = std::move(message);
    if (!messageLabel_)
        return;
    messageLabel_->setText(message_);
    messageLabel_->setHidden(message_.empty());
}

void ImagePickerController::setDelegate(ImagePickerControllerDelegate* delegate)
{
    if (delegate == delegate_)
        return;
    // Waiting is compared before and after the change, so the backend hears only of a real
    // transition. Replacing one delegate by another during a wait tells it nothing; clearing the
    // delegate ends the wait, and setting one on a visible, unanswered picker starts it.
    const bool wasAwaiting = isAwaitingAnswer();
    delegate_ = delegate;
    if (isAwaitingAnswer() == wasAwaiting)
        return;
    if (wasAwaiting)
        tellBackendNotWaiting();
    else
        askBackendForAnswer();
}

void ImagePickerController::viewDidAppear(bool)
{
    // Must come before the request, which is dropped unless the picker already counts as on
    // screen.
    onScreen_ = true;
    askBackendForAnswer();
}

void ImagePickerController::viewWillDisappear(bool)
{
    // Keeps a second disappearance without an appearance between from reaching the backend. After
    // an answer the backend is still told here, so it can hear pickerStoppedWaiting twice in one
    // presentation.
    if (!onScreen_)
        return;
    onScreen_ = false;
    tellBackendNotWaiting();
}

// A screen put over the picker leaves it presented; only a dismissal ends the presentation and
// lets the next one take an answer again.
void ImagePickerController::viewDidDisappear(bool)
{
    if (presentingViewController())
        return;
    answered_ = false;
    showMessage({});
}

void ImagePickerController::chooseRequested()
{
    askBackendForAnswer();
}

void ImagePickerController::askBackendForAnswer()
{
    if (!isAwaitingAnswer())
        return;
    if (auto backend = PhotoLibraryBackend::installed())
        backend->pickerWantsAnswer(sharedSelf());
}

void ImagePickerController::tellBackendNotWaiting()
{
    if (auto backend = PhotoLibraryBackend::installed())
        backend->pickerStoppedWaiting(*this);
}

// Before the delegate hears it, so that the backend closes what it asked with at once.
void ImagePickerController::markAnswered()
{
    // Set before the backend is called, so that a finishWithFile or cancel made from inside that
    // call finds the picker no longer waiting.
    answered_ = true;
    showMessage({});
    tellBackendNotWaiting();
}

bool ImagePickerController::finishWithFile(const std::string& path)
{
    if (!isAwaitingAnswer())
        return false;
    PickedPhoto::Problem problem = PickedPhoto::Problem::NotAPicture;
    auto photo = PickedPhoto::fromFile(path, &problem);
    if (!photo) {
        // answered_ is still false here, so the backend may offer another file in the same
        // presentation.
        showMessage(messageFor(problem, path));
        return false;
    }
    // The delegate usually dismisses the picker, which may let go of the last reference to it.
    auto keepAlive = sharedSelf();
    auto* delegate = delegate_;
    markAnswered();
    // The info is a temporary that ends with this call; a delegate that needs the photo later has
    // to copy it.
    delegate->imagePickerControllerDidFinishPickingMediaWithInfo(*this, PickedMediaInfo{std::move(*photo)});
    return true;
}

void ImagePickerController::cancel()
{
    if (!isAwaitingAnswer())
        return;
    // Held until the delegate returns, since a dismissal inside the call could otherwise destroy
    // the picker it was handed by reference.
    auto keepAlive = sharedSelf();
    auto* delegate = delegate_;
    markAnswered();
    delegate->imagePickerControllerDidCancel(*this);
}

} // namespace media
