#pragma once

#include "catalogue/Background.h"
#include "catalogue/Decoration.h"
#include "catalogue/ScreenFrame.h"
#include "packages/DownloadViewControllerDelegate.h"
#include "platform/media/Image.h"
#include "platform/media/ImagePickerControllerDelegate.h"
#include "platform/media/PickedPhoto.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/alerts/ActionSheetDelegate.h"
#include "platform/ui/controllers/BarStyle.h"
#include "platform/ui/controllers/ViewController.h"
#include "screens/BGPickerViewControllerDelegate.h"
#include "screens/FramePickerViewControllerDelegate.h"
#include "screens/PreviewViewControllerDelegate.h"
#include "workbench/decorations/DecorationEditorViewControllerDelegate.h"
#include "workbench/decorations/DragableViewDelegate.h"
#include "workbench/paging/BackgroundScrollViewDelegate.h"
#include "workbench/paging/ScreenFrameScrollViewDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace base {
class OperationQueue;
class Timer;
} // namespace base
namespace ui {
class Control;
class Font;
class Label;
class View;
} // namespace ui
class AboutViewController;
class DecorationInstance;
class DownloadViewController;
class DragableView;
class PhotoScrollView;

// The root screen and the owner of the composition: the catalogues, the chosen background and
// frame, the photo view with the decorations on it, and which of the three workbenches is on screen.
// The workbench view is rebuilt from nothing at every change of workbench; what must survive lives
// in the fields here.
class MainViewController_iPhone : public ui::ViewController,
                                  public media::ImagePickerControllerDelegate,
                                  public BackgroundScrollViewDelegate,
                                  public ScreenFrameScrollViewDelegate,
                                  public ui::ActionSheetDelegate,
                                  public DownloadViewControllerDelegate,
                                  public BGPickerViewControllerDelegate,
                                  public FramePickerViewControllerDelegate,
                                  public PreviewViewControllerDelegate,
                                  public DragableViewDelegate,
                                  public DecorationEditorViewControllerDelegate {
public:
    MainViewController_iPhone();
    ~MainViewController_iPhone() override;

    void loadView() override;
    void initApp();
    void initStatus();
    void initView();
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const override;
    void didReceiveMemoryWarning() override;

    // The keyboard: Ctrl+S saves and Ctrl+P previews as their buttons do; Escape closes the
    // decoration palette.
    bool handleKeyCommand(const ui::KeyCommand& command) override;
    bool handleKey(ui::Key key) override;
    // The screen is in front, set up, with its buttons shown and nothing under way: what its
    // commands and a photo handed in from outside need.
    bool isReadyForCommands() const;
    // A photo handed in from outside (dropped on the window): the photo workbench takes it as a
    // photo picked there. False, with nothing changed, for a file that does not decode.
    bool openPhotoFile(const std::string& path);

    // Workbenches.
    void loadBackgroundWorkbrench();
    void loadFrameWorkbench();
    void loadPhotoWorkbench();
    void loadScrollIndicator();
    void updateScrollIndicatorWithFirstIndex(bool firstIndex, bool lastIndex);

    // The two rows of commands.
    void setupToolbarWithHighlightButtonName(const std::string& name);
    static std::shared_ptr<ui::Label> createLabelWithText(const std::string& text);
    void setupNavBar();

    // Commands.
    void showHelp();
    void showAbout();
    void download();
    void preview();
    void save();
    void showBackgroundPicker();
    void showFramePicker();
    void showPhotoPicker();
    void showDecorations();

    // Results of the paging views, the pickers and the other screens.
    void didSelectBackground(const Background& background, int index) override;
    void didSelectScreenFrame(const ScreenFrame& screenFrame, int index) override;
    void didPickBackground(const Background& background) override;
    void didPickFrame(const ScreenFrame& screenFrame) override;
    void didFinishPreview() override;
    void didFinishDownload() override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(media::ImagePickerController& picker,
                                                            const media::PickedMediaInfo& info) override;
    void imagePickerControllerDidCancel(media::ImagePickerController& picker) override;
    void doubleTapPhotoView();
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

    // Decorations. The palette's cells call loadDecoration with themselves: a cell's tag is the
    // index of its entry in decorations().
    void loadDecoration(const ui::Control& button);
    void loadStickNote(const std::shared_ptr<DecorationInstance>& instance);
    void loadNonEditableDecoration(const std::shared_ptr<DecorationInstance>& instance);
    // The note's text block, narrowed until it is about as high as wide.
    ui::Size computeDecoTextSize(const DecorationInstance& instance, ui::Size size) const;
    void doubleTapOnView(DragableView& view) override;
    void didSaveDecoration(const std::shared_ptr<DecorationInstance>& instance) override;
    // End of the palette's closing slide; context is the strip that slid.
    void animationDidStop(bool finished, const std::weak_ptr<ui::View>& context);

    // Measures wrapped text within a bound; word-wrapped text in the font unless replaced (tests).
    using TextMeasure = std::function<ui::Size(const std::string& text, const ui::Font& font, ui::Size bound)>;
    void setDecoTextMeasure(TextMeasure measure) { decoTextMeasure_ = std::move(measure); }

    // The eight properties.
    const std::vector<Background>& backgrounds() const { return backgrounds_; }
    void setBackgrounds(std::vector<Background> backgrounds) { backgrounds_ = std::move(backgrounds); }
    const std::vector<ScreenFrame>& screenframes() const { return screenframes_; }
    void setScreenframes(std::vector<ScreenFrame> screenframes) { screenframes_ = std::move(screenframes); }
    const std::vector<Decoration>& decorations() const { return decorations_; }
    void setDecorations(std::vector<Decoration> decorations) { decorations_ = std::move(decorations); }
    // The first of the list while none has been chosen; null only for an empty list.
    std::optional<Background> background() const;
    void setBackground(std::optional<Background> background) { background_ = std::move(background); }
    std::optional<ScreenFrame> screenframe() const;
    void setScreenframe(std::optional<ScreenFrame> screenframe) { screenframe_ = std::move(screenframe); }
    const std::shared_ptr<PhotoScrollView>& photoView() const { return photoView_; }
    void setPhotoView(std::shared_ptr<PhotoScrollView> photoView) { photoView_ = std::move(photoView); }
    const std::shared_ptr<base::Timer>& progressTimer() const { return progressTimer_; }
    void setProgressTimer(std::shared_ptr<base::Timer> timer);

    ui::Rect screenFrameRect() const { return screenFrameRect_; }
    int currentWorkbenViewTag() const { return currentWorkbenViewTag_; }
    int nextDecoInstanceID() const { return nextDecoInstanceID_; }
    const std::vector<std::shared_ptr<DecorationInstance>>& decorationInstances() const { return decoInstances; }
    const std::shared_ptr<DecorationInstance>& selectedDecoInst() const { return selectedDecoInst_; }

private:
    ui::View* rootView() const;
    ui::View* findView(int tag) const;
    ui::View* findInNavigationBar(int tag) const;
    std::shared_ptr<ui::View> beginWorkbench(int tag);
    void finishWorkbench(const std::shared_ptr<ui::View>& workbench, const std::string& highlightName);
    void finishPagingWorkbench(const std::shared_ptr<ui::View>& workbench, const std::string& highlightName,
                               int page, int count);
    void finishPaging();
    void adjustButtonRowForWorkbench(int tag);
    void presentInNavigation(const std::shared_ptr<ui::ViewController>& screen, ui::BarStyle barStyle);
    std::shared_ptr<ui::View> chosenBackgroundView() const;
    std::optional<media::Image> chosenFramePicture();
    // The window of a frame: the whole workbench for a full-screen frame, else the band.
    ui::Rect frameWindowFor(const std::optional<media::Image>& picture) const;
    static std::shared_ptr<ui::View> frameOverlay(ui::Rect frame, std::optional<media::Image> picture);
    // The workbench a tag names: -4 the frame workbench, -2 the photo workbench, else the background one.
    void loadWorkbenchWithTag(int tag);
    bool isPaletteOpen() const;
    // A picked photo fitted into the photo box, upright; null when it no longer decodes.
    static std::optional<media::Image> photoFittedIntoBox(const media::PickedPhoto& original);
    void replacePhotoView(std::optional<media::Image> photo);
    void reportSaveResult(bool saved, const std::string& error);
    ui::View* decorationContainer() const;
    ui::Size measureDecoText(const DecorationInstance& instance, ui::Size bound) const;
    void placeDecorationView(ui::View& container, const std::shared_ptr<DragableView>& view,
                             const DecorationInstance& instance);
    void removeDecorationView(ui::View& container, int instanceID) const;
    void showDecorationMenu(const DecorationInstance& instance);
    void clickedDecorationMenuButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex);
    void presentDecorationEditor();

    std::vector<Background> backgrounds_;
    std::vector<ScreenFrame> screenframes_;
    std::vector<Decoration> decorations_;
    std::optional<Background> background_;
    std::optional<ScreenFrame> screenframe_;
    ui::Rect screenFrameRect_;
    std::shared_ptr<PhotoScrollView> photoView_;
    std::shared_ptr<base::Timer> progressTimer_;
    std::shared_ptr<DecorationInstance> selectedDecoInst_;
    std::vector<std::shared_ptr<DecorationInstance>> decoInstances;
    int nextDecoInstanceID_ = -200;
    std::shared_ptr<DownloadViewController> downloadViewCtrl;
    std::shared_ptr<ui::View> loadingMaskView;
    std::unique_ptr<base::OperationQueue> queue;
    int currentWorkbenViewTag_ = 0;
    std::shared_ptr<AboutViewController> aboutViewController;
    // The chosen frame's picture by file name, decoded once for the workbenches that show it.
    std::optional<std::pair<std::string, media::Image>> framePicture_;
    TextMeasure decoTextMeasure_;
};
