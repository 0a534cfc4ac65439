#include "workbench/MainViewController_iPhone.h"

#include "catalogue/BackgroundsService.h"
#include "catalogue/DecorationService.h"
#include "catalogue/ScreenFrameService.h"
#include "common/CommonUtils.h"
#include "core/InitializeOperation.h"
#include "info/AboutViewController.h"
#include "info/HelpViewController.h"
#include "packages/DownloadViewController.h"
#include "platform/base/Log.h"
#include "platform/base/OperationQueue.h"
#include "platform/base/Path.h"
#include "platform/base/Timer.h"
#include "platform/media/ImagePickerController.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextMeasurement.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "platform/ui/alerts/ActionSheet.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/LoadingOverlay.h"
#include "screens/BGPickerViewController.h"
#include "screens/FramePickerViewController.h"
#include "screens/PreviewViewController.h"
#include "workbench/ViewTags.h"
#include "workbench/decorations/DecorationEditorViewController.h"
#include "workbench/decorations/DecorationInstance.h"
#include "workbench/decorations/DecorationLayout.h"
#include "workbench/decorations/DecorationPalette.h"
#include "workbench/decorations/DragableView.h"
#include "workbench/paging/BackgroundScrollView.h"
#include "workbench/paging/ScreenFrameScrollView.h"
#include "workbench/photo/PhotoScrollView.h"
#include "workbench/toolbar/CommandRow.h"

#include <algorithm>
#include <cmath>

using namespace ViewTags;

namespace {

constexpr double kSeedingPollInterval = 0.5;
constexpr float kToolbarHeight = 44;
constexpr float kScrollIndicatorHeight = 32;
constexpr float kArrowSize = 32;
constexpr double kPhotoBox = 1536;
constexpr float kNoteTextBound = 300;
// A note's text block counts as square enough when it is at most this much wider than high.
constexpr float kNoteSquareness = 25;
constexpr float kNoteNarrowingStep = 20;
// A bound of 0 leaves that side free.
constexpr float kUnboundedHeight = 0;

// The index of the list's first record with the chosen one's identity; 0 when none has it.
template <typename Record, typename Identity>
int indexOfChosen(const std::vector<Record>& records, const std::optional<Record>& chosen, Identity identity)
{
    if (!chosen)
        return 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (identity(records[i]) == identity(*chosen))
            return static_cast<int>(i);
    }
    return 0;
}

// A side of the photo's size in the box, rounded out to whole pixels; the side the box limits comes
// out at the box exactly, whatever the rounding of the scale.
int pixelsInBox(double side, double scale)
{
    return static_cast<int>(std::ceil(side * scale - 1e-6));
}

} // namespace

MainViewController_iPhone::MainViewController_iPhone()
{
    queue = std::make_unique<base::OperationQueue>();
    queue->setMaxConcurrentOperationCount(1);
}

MainViewController_iPhone::~MainViewController_iPhone()
{
    if (progressTimer_)
        progressTimer_->invalidate();
    if (downloadViewCtrl)
        downloadViewCtrl->setDelegate(nullptr);
}

void MainViewController_iPhone::setProgressTimer(std::shared_ptr<base::Timer> timer)
{
    if (timer == progressTimer_)
        return;
    if (progressTimer_)
        progressTimer_->invalidate();
    progressTimer_ = std::move(timer);
}

std::optional<Background> MainViewController_iPhone::background() const
{
    if (background_)
        return background_;
    if (backgrounds_.empty())
        return std::nullopt;
    return backgrounds_.front();
}

std::optional<ScreenFrame> MainViewController_iPhone::screenframe() const
{
    if (screenframe_)
        return screenframe_;
    if (screenframes_.empty())
        return std::nullopt;
    return screenframes_.front();
}

// ---- Start

void MainViewController_iPhone::loadView()
{
    auto root = std::make_shared<ui::View>(CommonUtils::getScreenFrame());
    root->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    setView(root);
    setWantsFullScreenLayout(true);
    if (InitializeOperation::isInitialized())
        initView();
    else
        initApp();
}

void MainViewController_iPhone::initApp()
{
    if (InitializeOperation::isInitialized())
        return;
    ui::Rect bounds = CommonUtils::getScreenFrame();
    loadingMaskView = std::make_shared<ui::View>(bounds);
    loadingMaskView->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    auto overlay = std::make_shared<ui::LoadingOverlay>(CommonUtils::localized("main.initialize"));
    overlay->startAnimating();
    overlay->setCenter(rootView()->center());
    loadingMaskView->addSubview(overlay);
    rootView()->addSubview(loadingMaskView);
    base::Log::line("Initializing......");
    setProgressTimer(base::Timer::scheduledTimer(kSeedingPollInterval, true, [this](base::Timer&) { initStatus(); }));
    queue->addOperation(std::make_shared<InitializeOperation>());
}

void MainViewController_iPhone::initStatus()
{
    if (queue->operationCount() > 0 || !loadingMaskView)
        return;
    loadingMaskView->removeFromSuperview();
    loadingMaskView.reset();
    progressTimer_->invalidate();
    initView();
}

// The view may be made again after a memory warning took it under another screen (the note
// editor, the photo picker): the person comes back to the workbench they were on.
void MainViewController_iPhone::initView()
{
    setBackgrounds(BackgroundsService::sharedBackgroundsService().allBackgrounds());
    setScreenframes(ScreenFrameService::sharedFramesService().allFrames());
    setDecorations(DecorationService::sharedDecorationService().allDecorations());
    loadWorkbenchWithTag(currentWorkbenViewTag_);
    setupNavBar();
    // The row is made in the background workbench's state.
    adjustButtonRowForWorkbench(currentWorkbenViewTag_);
}

bool MainViewController_iPhone::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const
{
    return orientation == ui::InterfaceOrientation::Portrait;
}

void MainViewController_iPhone::didReceiveMemoryWarning()
{
    ui::ViewController::didReceiveMemoryWarning();
    framePicture_.reset();
    if (auto* paging = dynamic_cast<BackgroundScrollView*>(findView(kBackgroundPaging)))
        paging->unloadBackgroundViews();
    if (auto* paging = dynamic_cast<ScreenFrameScrollView*>(findView(kFramePaging)))
        paging->unloadScreenFrameViews();
}

// ---- The keyboard and files from outside

bool MainViewController_iPhone::isReadyForCommands() const
{
    if (!isViewLoaded() || loadingMaskView || modalViewController())
        return false;
    // An alert or a menu over the screen has the keys; screens changing places are not in front yet.
    ui::Window* window = rootView()->window();
    if (!window || !window->isKeyWindow() || ui::Application::shared().isIgnoringInteractionEvents())
        return false;
    auto* navigation = navigationController();
    if (navigation && navigation->isNavigationBarHidden())
        return false;
    return findView(kToolbar) && findInNavigationBar(kButtonRow);
}

bool MainViewController_iPhone::handleKeyCommand(const ui::KeyCommand& command)
{
    if (!isReadyForCommands())
        return false;
    if (command == ui::KeyCommand::withCommand('s')) {
        save();
        return true;
    }
    if (command == ui::KeyCommand::withCommand('p')) {
        preview();
        return true;
    }
    return false;
}

bool MainViewController_iPhone::handleKey(ui::Key key)
{
    if (key != ui::Key::Escape || !isReadyForCommands() || !isPaletteOpen())
        return false;
    showDecorations();
    return true;
}

// Open, and not already sliding away (the model frame is the end of a slide at once).
bool MainViewController_iPhone::isPaletteOpen() const
{
    auto* palette = findView(kDecorationPalette);
    return palette && palette->frame() != DecorationPalette::hiddenFrame(CommonUtils::getScreenFrame().width());
}

bool MainViewController_iPhone::openPhotoFile(const std::string& path)
{
    if (!isReadyForCommands())
        return false;
    auto picked = media::PickedPhoto::fromFile(path);
    if (!picked)
        return false;
    auto photo = photoFittedIntoBox(*picked);
    if (!photo)
        return false;
    loadPhotoWorkbench();
    replacePhotoView(std::move(photo));
    return true;
}

// ---- Finding views

ui::View* MainViewController_iPhone::rootView() const
{
    return const_cast<MainViewController_iPhone*>(this)->view().get();
}

ui::View* MainViewController_iPhone::findView(int tag) const
{
    if (!isViewLoaded())
        return nullptr;
    return rootView()->viewWithTag(tag);
}

ui::View* MainViewController_iPhone::findInNavigationBar(int tag) const
{
    auto* navigation = navigationController();
    return navigation ? navigation->navigationBar().viewWithTag(tag) : nullptr;
}

// ---- Workbenches

void MainViewController_iPhone::finishPaging()
{
    // A page still settling is the one the person chose: it is taken before the view goes or the
    // screen is pictured.
    for (int tag : {kBackgroundPaging, kFramePaging}) {
        if (auto* paging = dynamic_cast<ui::ScrollView*>(findView(tag)))
            paging->finishMovingNow();
    }
}

std::shared_ptr<ui::View> MainViewController_iPhone::beginWorkbench(int tag)
{
    // A memory warning may have dropped the view under another screen (a picker choosing); loading
    // it again builds a workbench of its own, which must be found and replaced, not stacked on.
    ui::View* root = rootView();
    finishPaging();
    currentWorkbenViewTag_ = tag;
    if (auto* old = findView(kWorkbench))
        old->removeFromSuperview();
    auto workbench = std::make_shared<ui::View>(root->bounds());
    workbench->setTag(kWorkbench);
    adjustButtonRowForWorkbench(tag);
    return workbench;
}

void MainViewController_iPhone::finishWorkbench(const std::shared_ptr<ui::View>& workbench,
                                               const std::string& highlightName)
{
    rootView()->addSubview(workbench);
    setupToolbarWithHighlightButtonName(highlightName);
}

void MainViewController_iPhone::adjustButtonRowForWorkbench(int tag)
{
    bool photo = tag == kPhotoView;
    if (auto* decoration = findInNavigationBar(kDecorationButton))
        decoration->setHidden(!photo);
    if (auto* caption = findInNavigationBar(kDecorationCaption))
        caption->setHidden(!photo);
    auto* picker = dynamic_cast<ui::Button*>(findInNavigationBar(kPickerButton));
    if (!picker)
        return;
    picker->removeTarget(nullptr, ui::ControlEventAllEvents);
    std::function<void()> action;
    std::string picture;
    if (tag == kBackgroundPaging) {
        action = [this] { showBackgroundPicker(); };
        picture = "background-picker.png";
    } else if (tag == kFramePaging) {
        action = [this] { showFramePicker(); };
        picture = "frame-picker.png";
    } else {
        action = [this] { showPhotoPicker(); };
        picture = "picture-picker.png";
    }
    picker->addTarget(this, [action](ui::Control&) { action(); }, ui::ControlEventTouchUpInside);
    CommandRow::setPicture(*picker, picture);
}

std::shared_ptr<ui::View> MainViewController_iPhone::chosenBackgroundView() const
{
    auto view = std::make_shared<ui::ImageView>(rootView()->bounds());
    if (auto chosen = background())
        view->setImage(media::Image::fromFile(base::Path::join(CommonUtils::backgroundResPath(), chosen->filename())));
    return view;
}

std::optional<media::Image> MainViewController_iPhone::chosenFramePicture()
{
    auto chosen = screenframe();
    if (!chosen)
        return std::nullopt;
    // A frame is a PNG, slow to decode and without a reduced decode: the one on screen is kept for
    // the next workbench. A frame's file never changes under its name.
    if (!framePicture_ || framePicture_->first != chosen->filename()) {
        auto picture = media::Image::fromFile(base::Path::join(CommonUtils::frameResPath(), chosen->filename()));
        if (!picture)
            return std::nullopt;
        framePicture_.emplace(chosen->filename(), std::move(*picture));
    }
    return framePicture_->second;
}

ui::Rect MainViewController_iPhone::frameWindowFor(const std::optional<media::Image>& picture) const
{
    return ScreenFrameScrollView::frameWindow(picture, rootView()->bounds().size);
}

std::shared_ptr<ui::View> MainViewController_iPhone::frameOverlay(ui::Rect frame, std::optional<media::Image> picture)
{
    auto overlay = std::make_shared<ui::ImageView>(frame);
    overlay->setImage(std::move(picture));
    return overlay;
}

void MainViewController_iPhone::loadBackgroundWorkbrench()
{
    auto workbench = beginWorkbench(kBackgroundPaging);
    int start = indexOfChosen(backgrounds_, background(), [](const Background& record) { return record.backgroundID(); });
    auto paging = std::make_shared<BackgroundScrollView>(backgrounds_);
    paging->setMyDelegate(this);
    paging->setTag(kBackgroundPaging);
    paging->setCurrentPage(start);
    paging->loadBackgroundViews();
    workbench->addSubview(paging);

    if (photoView_) {
        // Shown but inert here: touches over the photo reach the paging view.
        auto wrapper = std::make_shared<ui::ImageView>(workbench->bounds());
        wrapper->addSubview(photoView_);
        workbench->addSubview(wrapper);
    }
    auto picture = chosenFramePicture();
    workbench->addSubview(frameOverlay(frameWindowFor(picture), picture));

    finishPagingWorkbench(workbench, "background", start, static_cast<int>(backgrounds_.size()));
}

void MainViewController_iPhone::loadFrameWorkbench()
{
    auto workbench = beginWorkbench(kFramePaging);
    workbench->addSubview(chosenBackgroundView());
    if (photoView_)
        workbench->addSubview(photoView_);
    int start = indexOfChosen(screenframes_, screenframe(), [](const ScreenFrame& record) { return record.frameID(); });
    auto paging = std::make_shared<ScreenFrameScrollView>(screenframes_);
    paging->setMyDelegate(this);
    paging->setTag(kFramePaging);
    paging->setCurrentPage(start);
    paging->loadScreenFrameViews();
    workbench->addSubview(paging);

    finishPagingWorkbench(workbench, "frame", start, static_cast<int>(screenframes_.size()));
}

void MainViewController_iPhone::finishPagingWorkbench(const std::shared_ptr<ui::View>& workbench,
                                                     const std::string& highlightName, int page, int count)
{
    finishWorkbench(workbench, highlightName);
    loadScrollIndicator();
    updateScrollIndicatorWithFirstIndex(page == 0, page >= count - 1);
}

void MainViewController_iPhone::loadPhotoWorkbench()
{
    auto workbench = beginWorkbench(kPhotoView);
    workbench->addSubview(chosenBackgroundView());
    auto picture = chosenFramePicture();
    screenFrameRect_ = frameWindowFor(picture);
    if (photoView_) {
        photoView_->setFrame(screenFrameRect_);
        workbench->addSubview(photoView_);
    } else {
        auto photo = std::make_shared<PhotoScrollView>(screenFrameRect_);
        photo->setTag(kPhotoView);
        workbench->addSubview(photo);
        setPhotoView(photo);
    }
    workbench->addSubview(frameOverlay(screenFrameRect_, picture));
    finishWorkbench(workbench, "photo");
}

void MainViewController_iPhone::loadScrollIndicator()
{
    auto* workbench = findView(kWorkbench);
    if (!workbench)
        return;
    float width = rootView()->bounds().width();
    auto indicator = std::make_shared<ui::View>(ui::Rect{{0, 0}, {width, kScrollIndicatorHeight}});
    indicator->setCenter(rootView()->center());
    indicator->setTag(kScrollIndicator);
    // The arrows only point: a swipe across the middle of the screen must still page.
    indicator->setUserInteractionEnabled(false);
    auto backward = std::make_shared<ui::ImageView>(ui::Rect{{0, 0}, {kArrowSize, kArrowSize}});
    backward->setImage(media::Image::named("backward.png"));
    backward->setTag(kBackwardArrow);
    indicator->addSubview(backward);
    auto forward = std::make_shared<ui::ImageView>(ui::Rect{{width - kArrowSize, 0}, {kArrowSize, kArrowSize}});
    forward->setImage(media::Image::named("forward.png"));
    forward->setTag(kForwardArrow);
    indicator->addSubview(forward);
    workbench->addSubview(indicator);
}

void MainViewController_iPhone::updateScrollIndicatorWithFirstIndex(bool firstIndex, bool lastIndex)
{
    auto* backward = findView(kBackwardArrow);
    auto* forward = findView(kForwardArrow);
    if (!backward || !forward)
        return;
    backward->setHidden(firstIndex);
    forward->setHidden(lastIndex);
}

// ---- The two rows of commands

void MainViewController_iPhone::setupToolbarWithHighlightButtonName(const std::string& name)
{
    if (auto* old = findView(kToolbar))
        old->removeFromSuperview();
    ui::Rect bounds = CommonUtils::getScreenFrame();
    auto toolbar = std::make_shared<ui::View>(ui::Rect{{0, bounds.height() - kToolbarHeight}, {bounds.width(), kToolbarHeight}});
    toolbar->setTag(kToolbar);
    auto backdrop = std::make_shared<ui::ImageView>(toolbar->bounds());
    backdrop->setImage(media::Image::named("toolbar_bg.png"));
    toolbar->addSubview(backdrop);

    auto picture = [&name](const std::string& highlight, const std::string& stem) {
        return stem + (name == highlight ? "-blue.png" : ".png");
    };
    CommandRow::addCommand(*toolbar, 1, picture("background", "background"), "main.button.background", this,
                           [this] { loadBackgroundWorkbrench(); });
    CommandRow::addCommand(*toolbar, 2, picture("frame", "frame"), "main.button.frame", this,
                           [this] { loadFrameWorkbench(); });
    CommandRow::addCommand(*toolbar, 3, picture("photo", "picture"), "main.button.photo", this,
                           [this] { loadPhotoWorkbench(); });
    CommandRow::addCommand(*toolbar, 4, "help.png", "main.button.help", this, [this] { showHelp(); });
    CommandRow::addCommand(*toolbar, 5, "about.png", "main.button.about", this, [this] { showAbout(); });
    rootView()->addSubview(toolbar);
}

std::shared_ptr<ui::Label> MainViewController_iPhone::createLabelWithText(const std::string& text)
{
    return CommandRow::createLabelWithText(text);
}

void MainViewController_iPhone::setupNavBar()
{
    float width = CommonUtils::getScreenFrame().width();
    auto row = std::make_shared<ui::View>(ui::Rect{{0, ui::Screen::kStatusBarHeight}, {width, ui::NavigationBar::kHeight}});
    row->setTag(kButtonRow);
    CommandRow::addCommand(*row, 1, "preview.png", "main.button.preview", this, [this] { preview(); });
    CommandRow::addCommand(*row, 2, "save.png", "main.button.save", this, [this] { save(); });
    CommandRow::addCommand(*row, 3, "download.png", "main.button.download", this, [this] { download(); });
    auto decoration = CommandRow::addCommand(*row, 4, "decoration.png", "main.button.decoration", this,
                                             [this] { showDecorations(); });
    decoration.button->setTag(kDecorationButton);
    decoration.button->setHidden(true);
    decoration.caption->setTag(kDecorationCaption);
    decoration.caption->setHidden(true);
    auto picker = CommandRow::addCommand(*row, 5, "background-picker.png", "main.button.picker", this,
                                         [this] { showBackgroundPicker(); });
    picker.button->setTag(kPickerButton);
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(row));
}

// ---- Commands

// A new Help screen for each command: the page is loaded afresh.
void MainViewController_iPhone::showHelp()
{
    presentInNavigation(std::make_shared<HelpViewController>(), ui::BarStyle::Black);
}

// One About screen for the life of the main screen: each opening shows the banners already on the
// device at once and fetches the ads archive for new ones.
void MainViewController_iPhone::showAbout()
{
    if (!aboutViewController)
        aboutViewController = std::make_shared<AboutViewController>(ui::TableViewStyle::Grouped);
    aboutViewController->getAllADs();
    aboutViewController->downloadADs();
    presentInNavigation(aboutViewController, ui::BarStyle::Black);
}

// One download screen for the life of the main screen, so that downloads started from it go on
// while it is closed and show their bars when it opens again.
void MainViewController_iPhone::download()
{
    if (!downloadViewCtrl) {
        downloadViewCtrl = std::make_shared<DownloadViewController>();
        downloadViewCtrl->setDelegate(this);
    }
    downloadViewCtrl->updateZipFilelists();
    presentInNavigation(downloadViewCtrl, ui::BarStyle::Black);
}

// Every screen the main screen opens comes in a navigation controller with the flip.
void MainViewController_iPhone::presentInNavigation(const std::shared_ptr<ui::ViewController>& screen,
                                                    ui::BarStyle barStyle)
{
    auto navigation = std::make_shared<ui::NavigationController>(screen);
    navigation->navigationBar().setBarStyle(barStyle);
    navigation->setModalTransitionStyle(ui::ModalTransitionStyle::FlipHorizontal);
    presentModalViewController(navigation, true);
}

// The workbench moves into the preview under the lock-screen mask; the palette and the scroll
// indicator are not part of the picture.
void MainViewController_iPhone::preview()
{
    auto previewController = std::make_shared<PreviewViewController>();
    previewController->setDelegate(this);
    if (auto* palette = findView(kDecorationPalette))
        palette->removeFromSuperview();
    if (auto* indicator = findView(kScrollIndicator))
        indicator->removeFromSuperview();
    if (auto* workbench = findView(kWorkbench))
        previewController->setWorkbench(workbench->shared_from_this());
    auto navigation = std::make_shared<ui::NavigationController>(previewController);
    navigation->setNavigationBarHidden(true, false);
    navigation->setModalTransitionStyle(ui::ModalTransitionStyle::FlipHorizontal);
    presentModalViewController(navigation, true);
}

// The pickers are made for each opening, so they show the catalogue as it is now.
void MainViewController_iPhone::showBackgroundPicker()
{
    auto picker = std::make_shared<BGPickerViewController>(ui::TableViewStyle::Plain);
    picker->setDelegate(this);
    presentInNavigation(picker, ui::BarStyle::BlackTranslucent);
}

void MainViewController_iPhone::showFramePicker()
{
    auto picker = std::make_shared<FramePickerViewController>(ui::TableViewStyle::Plain);
    picker->setDelegate(this);
    presentInNavigation(picker, ui::BarStyle::BlackTranslucent);
}


void MainViewController_iPhone::showPhotoPicker()
{
    auto picker = std::make_shared<media::ImagePickerController>();
    picker->setDelegate(this);
    picker->setMediaTypes({media::MediaType::Image});
    picker->setModalTransitionStyle(ui::ModalTransitionStyle::FlipHorizontal);
    presentModalViewController(picker, true);
}

// ---- Results

void MainViewController_iPhone::didSelectBackground(const Background& background, int index)
{
    setBackground(background);
    updateScrollIndicatorWithFirstIndex(index == 0, index + 1 == static_cast<int>(backgrounds_.size()));
}

void MainViewController_iPhone::didSelectScreenFrame(const ScreenFrame& screenFrame, int index)
{
    setScreenframe(screenFrame);
    updateScrollIndicatorWithFirstIndex(index == 0, index + 1 == static_cast<int>(screenframes_.size()));
}

void MainViewController_iPhone::didPickBackground(const Background& background)
{
    setBackground(background);
    loadBackgroundWorkbrench();
}

void MainViewController_iPhone::didPickFrame(const ScreenFrame& screenFrame)
{
    setScreenframe(screenFrame);
    loadFrameWorkbench();
}

// The workbench the preview was opened from: a view made again meanwhile (a memory warning) built
// that same one and left the tag as it was.
void MainViewController_iPhone::didFinishPreview()
{
    loadWorkbenchWithTag(currentWorkbenViewTag_);
}

void MainViewController_iPhone::loadWorkbenchWithTag(int tag)
{
    if (tag == kFramePaging)
        loadFrameWorkbench();
    else if (tag == kPhotoView)
        loadPhotoWorkbench();
    else
        loadBackgroundWorkbrench();
}

void MainViewController_iPhone::didFinishDownload()
{
    setBackgrounds(BackgroundsService::sharedBackgroundsService().allBackgrounds());
    setScreenframes(ScreenFrameService::sharedFramesService().allFrames());
    setDecorations(DecorationService::sharedDecorationService().allDecorations());
}

// ---- The photo

void MainViewController_iPhone::imagePickerControllerDidFinishPickingMediaWithInfo(media::ImagePickerController&,
                                                                                  const media::PickedMediaInfo& info)
{
    if (auto photo = photoFittedIntoBox(info.originalImage))
        replacePhotoView(std::move(photo));
    dismissModalViewControllerAnimated(true);
}

std::optional<media::Image> MainViewController_iPhone::photoFittedIntoBox(const media::PickedPhoto& original)
{
    media::Image::PixelSize size = original.pixelSize();
    // The box's scale, as CommonUtils::getScaleFactor gives it, in double so that the side the box
    // limits is not a pixel off.
    double scale = size.width == kPhotoBox && size.height == kPhotoBox
                       ? 1
                       : std::min(kPhotoBox / size.width, kPhotoBox / size.height);
    // Decoded straight at the size the box gives, so a camera picture of many megapixels is never
    // decoded whole; a picture smaller than the box is used as it is.
    if (scale > 1)
        return original.image();
    return original.imageAtPixelSize({pixelsInBox(size.width, scale), pixelsInBox(size.height, scale)});
}

void MainViewController_iPhone::imagePickerControllerDidCancel(media::ImagePickerController&)
{
    dismissModalViewControllerAnimated(true);
}

void MainViewController_iPhone::replacePhotoView(std::optional<media::Image> photo)
{
    auto* workbench = findView(kWorkbench);
    // A memory warning may have taken the screen's view while the picker covered it: the picked photo
    // is kept all the same and shows when the photo workbench is built again.
    if (!workbench && !photo)
        return;
    if (auto* old = workbench ? workbench->viewWithTag(kPhotoView) : photoView_.get())
        old->removeFromSuperview();
    auto fresh = std::make_shared<PhotoScrollView>(screenFrameRect_);
    fresh->setTag(kPhotoView);
    if (photo) {
        fresh->loadImageView(*photo);
        auto doubleTap = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { doubleTapPhotoView(); });
        doubleTap->setNumberOfTapsRequired(2);
        fresh->addGestureRecognizer(doubleTap);
    }
    if (workbench)
        workbench->insertSubview(fresh, 1);
    setPhotoView(fresh);
}

void MainViewController_iPhone::doubleTapPhotoView()
{
    auto sheet = std::make_shared<ui::ActionSheet>("", this, CommonUtils::localized("cancel"), CommonUtils::localized("delete"),
                                                   std::vector<std::string>{});
    sheet->setTag(kPhotoMenu);
    sheet->setActionSheetStyle(ui::ActionSheetStyle::BlackTranslucent);
    sheet->showInView(*rootView());
}

void MainViewController_iPhone::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex)
{
    if (sheet.tag() == kDecorationMenu) {
        clickedDecorationMenuButtonAtIndex(sheet, buttonIndex);
        return;
    }
    if (sheet.tag() != kPhotoMenu)
        return;
    if (buttonIndex == sheet.destructiveButtonIndex()) {
        if (findView(kWorkbench))
            replacePhotoView(std::nullopt);
    } else if (buttonIndex == sheet.cancelButtonIndex()) {
        sheet.dismissWithClickedButtonIndex(sheet.cancelButtonIndex(), true);
    }
}

// ---- Decorations

void MainViewController_iPhone::loadDecoration(const ui::Control& button)
{
    int index = button.tag();
    // The cell was made from the catalogue as it was when the palette opened.
    if (index < 0 || index >= static_cast<int>(decorations_.size()))
        return;
    const Decoration& decoration = decorations_[index];
    auto instance = std::make_shared<DecorationInstance>();
    instance->setInstanceID(nextDecoInstanceID_--);
    instance->setText(decoration.text());
    instance->setTextColor(decoration.textColor());
    instance->setTextFont(decoration.textFont());
    instance->setFilename(decoration.filename());
    instance->setType(decoration.type());
    decoInstances.push_back(instance);
    if (instance->type() == Decoration::kStickyNote)
        loadStickNote(instance);
    else
        loadNonEditableDecoration(instance);
}

void MainViewController_iPhone::loadStickNote(const std::shared_ptr<DecorationInstance>& instance)
{
    ui::View* container = decorationContainer();
    if (!container)
        return;
    removeDecorationView(*container, instance->instanceID());
    ui::Size text = computeDecoTextSize(*instance, {kNoteTextBound, kNoteTextBound});
    // The narrowing lets the height grow by a fixed step only: a font whose lines are taller than
    // that loses lines to the height bound. The label is made high enough for the whole text, up to
    // the first bound's height.
    float wholeHeight = measureDecoText(*instance, {text.width, kUnboundedHeight}).height;
    text.height = std::max(text.height, std::min(wholeHeight, kNoteTextBound));
    placeDecorationView(*container, DecorationLayout::noteView(*instance, text, DecorationLayout::picture(instance->filename())),
                        *instance);
}

void MainViewController_iPhone::loadNonEditableDecoration(const std::shared_ptr<DecorationInstance>& instance)
{
    ui::View* container = decorationContainer();
    if (!container)
        return;
    removeDecorationView(*container, instance->instanceID());
    placeDecorationView(*container, DecorationLayout::stickerView(DecorationLayout::picture(instance->filename())),
                        *instance);
}

ui::Size MainViewController_iPhone::measureDecoText(const DecorationInstance& instance, ui::Size bound) const
{
    return decoTextMeasure_ ? decoTextMeasure_(instance.text(), instance.textFont(), bound)
                            : ui::sizeOfText(instance.text(), instance.textFont(), bound, ui::LineBreakMode::WordWrap);
}

ui::Size MainViewController_iPhone::computeDecoTextSize(const DecorationInstance& instance, ui::Size size) const
{
    ui::Size measured = measureDecoText(instance, size);
    // Wrapped text is never wider than its bound; holding a measure to that ends the narrowing.
    measured.width = std::min(measured.width, size.width);
    if (measured.width - measured.height <= kNoteSquareness)
        return measured;
    return computeDecoTextSize(instance, {measured.width - kNoteNarrowingStep, measured.height + kNoteNarrowingStep});
}

// The photo view. While the screen's view is dropped (a memory warning under the note editor) it is
// the kept photo view, so that a note saved meanwhile still shows its new text when the view returns.
ui::View* MainViewController_iPhone::decorationContainer() const
{
    if (!isViewLoaded())
        return photoView_.get();
    return findView(kPhotoView);
}

void MainViewController_iPhone::removeDecorationView(ui::View& container, int instanceID) const
{
    if (auto* old = container.viewWithTag(decorationViewTag(instanceID)))
        old->removeFromSuperview();
}

// In the middle of the part of the photo view on screen (its bounds' origin is the scroll offset).
void MainViewController_iPhone::placeDecorationView(ui::View& container, const std::shared_ptr<DragableView>& view,
                                                   const DecorationInstance& instance)
{
    ui::Rect visible = container.bounds();
    view->setCenter({visible.width() * 0.5f + visible.origin.x, visible.height() * 0.5f + visible.origin.y});
    view->setEnableGestureRecognizer(true);
    view->setDragingOnView(&container);
    view->setDelegate(this);
    view->setTag(decorationViewTag(instance.instanceID()));
    container.addSubview(view);
}

void MainViewController_iPhone::doubleTapOnView(DragableView& view)
{
    int instanceID = decorationInstanceID(view.tag());
    auto found = std::find_if(decoInstances.begin(), decoInstances.end(),
                              [instanceID](const auto& instance) { return instance->instanceID() == instanceID; });
    if (found != decoInstances.end())
        selectedDecoInst_ = *found;
    if (!selectedDecoInst_)
        return;
    showDecorationMenu(*selectedDecoInst_);
}

// Delete for every decoration; changing the text only for a note.
void MainViewController_iPhone::showDecorationMenu(const DecorationInstance& instance)
{
    std::vector<std::string> others;
    if (instance.type() == Decoration::kStickyNote)
        others.push_back(CommonUtils::localized("main.button.change_text"));
    auto sheet = std::make_shared<ui::ActionSheet>("", this, CommonUtils::localized("cancel"), CommonUtils::localized("delete"), others);
    sheet->setTag(kDecorationMenu);
    sheet->setActionSheetStyle(ui::ActionSheetStyle::BlackTranslucent);
    sheet->showInView(*rootView());
}

// Deleting takes only the view away: the placed decoration stays listed.
void MainViewController_iPhone::clickedDecorationMenuButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex)
{
    if (!selectedDecoInst_)
        return;
    if (buttonIndex == sheet.destructiveButtonIndex()) {
        if (auto* container = decorationContainer())
            removeDecorationView(*container, selectedDecoInst_->instanceID());
    } else if (buttonIndex == sheet.cancelButtonIndex()) {
        sheet.dismissWithClickedButtonIndex(sheet.cancelButtonIndex(), true);
    } else if (buttonIndex == sheet.firstOtherButtonIndex()) {
        presentDecorationEditor();
    }
}

void MainViewController_iPhone::presentDecorationEditor()
{
    auto editor = std::make_shared<DecorationEditorViewController>(ui::TableViewStyle::Grouped);
    editor->setInstance(selectedDecoInst_);
    editor->setDelegate(this);
    presentInNavigation(editor, ui::BarStyle::Black);
}

// An edited note is laid out anew in the middle of the visible photo, at the size its text needs.
void MainViewController_iPhone::didSaveDecoration(const std::shared_ptr<DecorationInstance>& instance)
{
    if (instance && instance->type() == Decoration::kStickyNote)
        loadStickNote(instance);
}

// Opens the palette, or starts closing it; pressed again while it closes, it starts another
// closing slide, and the strip goes when a slide ends.
void MainViewController_iPhone::showDecorations()
{
    float width = CommonUtils::getScreenFrame().width();
    if (auto* palette = findView(kDecorationPalette)) {
        std::weak_ptr<ui::View> strip = palette->weak_from_this();
        std::weak_ptr<ui::ViewController> self = weak_from_this();
        ui::ViewAnimation::animate(
            DecorationPalette::kSlideDuration, [&] { palette->setFrame(DecorationPalette::hiddenFrame(width)); },
            [self, strip](bool finished) {
                if (auto screen = self.lock())
                    static_cast<MainViewController_iPhone&>(*screen).animationDidStop(finished, strip);
            });
        return;
    }
    auto* workbench = findView(kWorkbench);
    if (!workbench)
        return;
    auto strip = DecorationPalette::makeStrip(decorations_, width, [this](ui::Control& cell) { loadDecoration(cell); });
    strip->setTag(kDecorationPalette);
    workbench->addSubview(strip);
    ui::ViewAnimation::animate(DecorationPalette::kSlideDuration,
                               [&] { strip->setFrame(DecorationPalette::shownFrame(width)); });
}

// Only the strip that slid goes: one that replaced it since (another workbench, a palette opened
// there) stays.
void MainViewController_iPhone::animationDidStop(bool, const std::weak_ptr<ui::View>& context)
{
    auto* palette = findView(kDecorationPalette);
    auto slid = context.lock();
    if (palette && palette == slid.get())
        palette->removeFromSuperview();
}

// ---- Saving

void MainViewController_iPhone::save()
{
    finishPaging();
    auto* navigation = navigationController();
    if (navigation)
        navigation->setNavigationBarHidden(true, false);
    ui::View* toolbar = findView(kToolbar);
    ui::View* indicator = findView(kScrollIndicator);
    bool hidToolbar = toolbar && !toolbar->isHidden();
    bool hidIndicator = indicator && !indicator->isHidden();
    if (hidToolbar)
        toolbar->setHidden(true);
    if (hidIndicator)
        indicator->setHidden(true);
    if (auto* palette = findView(kDecorationPalette))
        palette->removeFromSuperview();

    media::Image picture = CommonUtils::getScreenshot();

    if (navigation)
        navigation->setNavigationBarHidden(false, false);
    if (hidToolbar)
        toolbar->setHidden(false);
    if (hidIndicator)
        indicator->setHidden(false);

    // The confirmation waits for the written file: a failed write is reported, never confirmed.
    auto result = media::PhotoAlbum::writeImageToSavedPhotosAlbum(picture);
    reportSaveResult(result.saved, result.error);
}

void MainViewController_iPhone::reportSaveResult(bool saved, const std::string& error)
{
    std::shared_ptr<ui::AlertView> alert;
    if (saved)
        alert = std::make_shared<ui::AlertView>(CommonUtils::localized("save.alert.title"),
                                                CommonUtils::localized("save.alert.text1") + "\n" + CommonUtils::localized("save.alert.text2"),
                                                nullptr, CommonUtils::localized("ok"), std::vector<std::string>{});
    else
        alert = std::make_shared<ui::AlertView>(CommonUtils::localized("save.failed.title"), error, nullptr, CommonUtils::localized("ok"),
                                                std::vector<std::string>{});
    alert->show();
}
