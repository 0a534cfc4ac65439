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

} // namespace

ImagePickerController::ImagePickerController()
{
    setTitle("Photos");
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
        "Cancel", ui::BarButtonItemStyle::Bordered, [this](ui::BarButtonItem&) { cancel(); }));
}

ImagePickerController::~ImagePickerController()
{
    if (bar_)
        bar_->setItem(nullptr);
}

std::shared_ptr<ImagePickerController> ImagePickerController::sharedSelf()
{
    return std::static_pointer_cast<ImagePickerController>(weak_from_this().lock());
}

void ImagePickerController::loadView()
{
    auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
    root->setBackgroundColor(screenColour());
    root->setOpaque(true);
    buildBar(*root);
    buildHint(*root);
    setView(root);
    layOutHint();
    showMessage(message_);
}

void ImagePickerController::buildBar(ui::View& root)
{
    bar_ = std::make_shared<ui::NavigationBar>(
        ui::Rect{{0, ui::Screen::kStatusBarHeight}, {root.bounds().width(), ui::NavigationBar::kHeight}});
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
    bar_->setItem(nullptr);
    bar_.reset();
    hint_.reset();
    chooseButton_.reset();
    messageLabel_.reset();
}

void ImagePickerController::showMessage(std::string message)
{
    message_ = std::move(message);
    if (!messageLabel_)
        return;
    messageLabel_->setText(message_);
    messageLabel_->setHidden(message_.empty());
}

void ImagePickerController::viewWillAppear(bool)
{
    answered_ = false;
    showMessage({});
}

void ImagePickerController::viewDidAppear(bool)
{
    onScreen_ = true;
    if (auto backend = PhotoLibraryBackend::installed()) {
        if (auto self = sharedSelf())
            backend->pickerDidAppear(self);
    }
}

void ImagePickerController::viewWillDisappear(bool)
{
    if (!onScreen_)
        return;
    onScreen_ = false;
    if (auto backend = PhotoLibraryBackend::installed())
        backend->pickerWillDisappear(*this);
}

void ImagePickerController::chooseRequested()
{
    if (!isAwaitingAnswer())
        return;
    if (auto backend = PhotoLibraryBackend::installed()) {
        if (auto self = sharedSelf())
            backend->pickerWantsChoice(self);
    }
}

bool ImagePickerController::finishWithFile(const std::string& path)
{
    if (!isAwaitingAnswer())
        return false;
    auto photo = PickedPhoto::fromFile(path);
    if (!photo) {
        showMessage(fileName(path) + " is not a picture.");
        return false;
    }
    answered_ = true;
    showMessage({});
    // The delegate usually dismisses the picker, which may let go of the last reference to it.
    auto keepAlive = sharedSelf();
    if (delegate_)
        delegate_->imagePickerControllerDidFinishPickingMediaWithInfo(*this, PickedMediaInfo{std::move(*photo)});
    return true;
}

void ImagePickerController::cancel()
{
    if (answered_)
        return;
    answered_ = true;
    auto keepAlive = sharedSelf();
    if (delegate_)
        delegate_->imagePickerControllerDidCancel(*this);
}

} // namespace media
