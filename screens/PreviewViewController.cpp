#include "screens/PreviewViewController.h"

#include "common/CommonUtils.h"
#include "platform/base/DateFormatter.h"
#include "platform/media/Image.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/controllers/NavigationController.h"

#include <chrono>

namespace {

constexpr const char* kMaskPicture = "preview_mask.png";
// The lock screen's clock reads the same in every language.
constexpr const char* kClockLocale = "en_US";
constexpr const char* kTimePattern = "h:mm";
constexpr const char* kDatePattern = "eeee, MMMM d";
constexpr int kTimeFontSize = 60;
constexpr int kDateFontSize = 16;
// In points of the mask picture: a column between the slider's knob and its line, a row in the
// clear middle.
constexpr float kMaskStretchColumn = 101;
constexpr float kMaskStretchRow = 250;

} // namespace

void PreviewViewController::loadView()
{
    auto root = std::make_shared<ui::View>(CommonUtils::getScreenFrame());
    setView(root);
    setWantsFullScreenLayout(true);
    if (workbench_)
        root->addSubview(workbench_);
    loadMaskView();
    loadTimeView();
}

// The container takes the touches meant for the workbench, which must not move under the preview,
// and hands them on to this screen.
void PreviewViewController::loadMaskView()
{
    auto root = view();
    auto container = std::make_shared<ui::View>(root->bounds());
    if (auto mask = media::Image::named(kMaskPicture))
        container->addSubview(maskViewFor(*mask, root->bounds()));
    root->addSubview(container);
}

// The mask is drawn for a phone's screen. On a larger one it fills the screen stretched only
// where it is plain: a clear row in the middle and a column through the slider's track, so the
// bands keep their height (the clock and the date stay on the top one) and the knob its shape.
std::shared_ptr<ui::ImageView> PreviewViewController::maskViewFor(const media::Image& mask, ui::Rect bounds)
{
    auto view = std::make_shared<ui::ImageView>(mask);
    if (view->frame().size == bounds.size)
        return view;
    view->setFrame(bounds);
    view->setContentStretch({{kMaskStretchColumn / mask.width(), kMaskStretchRow / mask.height()}, {0, 0}});
    return view;
}

void PreviewViewController::loadTimeView()
{
    auto root = view();
    float width = root->bounds().size.width;
    base::DateFormatter formatter;
    formatter.setLocale(kClockLocale);
    formatter.setDateFormat(kTimePattern);
    root->addSubview(createLabel(formatter.stringFromDate(std::chrono::system_clock::now()), kTimeFontSize,
                                 {{0, 20}, {width, 76}}));
    formatter.setDateFormat(kDatePattern);
    root->addSubview(createLabel(formatter.stringFromDate(std::chrono::system_clock::now()), kDateFontSize,
                                 {{0, 87}, {width, 20}}));
}

std::shared_ptr<ui::Label> PreviewViewController::createLabel(const std::string& text, int fontSize, ui::Rect frame)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(static_cast<float>(fontSize)));
    label->setTextColor(ui::Color::white());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

void PreviewViewController::touchesBegan(const ui::TouchSet&, const ui::Event&)
{
    finishPreview();
}

bool PreviewViewController::handleKey(ui::Key key)
{
    if (key != ui::Key::Escape)
        return false;
    finishPreview();
    return true;
}

void PreviewViewController::finishPreview()
{
    if (finished_)
        return;
    finished_ = true;
    // The dismissal may let go of the last other owner of this screen.
    auto keepAlive = shared_from_this();
    PreviewViewControllerDelegate* delegate = delegate_;
    standInForWorkbench();
    if (auto* navigation = navigationController())
        navigation->dismissModalViewControllerAnimated(true);
    else
        dismissModalViewControllerAnimated(true);
    if (delegate)
        delegate->didFinishPreview();
}

// The delegate builds its workbench again at once and takes the photo and its decorations out of
// this one, while this screen is still turning away: a picture of the composition takes its place.
void PreviewViewController::standInForWorkbench()
{
    auto root = view();
    if (!workbench_ || workbench_->superview() != root.get())
        return;
    ui::Rect frame = workbench_->frame();
    ui::ImageContext picture(frame.size, true, 0);
    workbench_->renderInContext(picture.context());
    auto standIn = std::make_shared<ui::ImageView>(frame);
    standIn->setImage(picture.image());
    workbench_->removeFromSuperview();
    root->insertSubview(standIn, 0);
}

bool PreviewViewController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const
{
    return orientation == ui::InterfaceOrientation::Portrait;
}
