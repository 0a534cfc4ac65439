/*
 * Builds the demo's single window in code and reports what happens to it through the log, which is
 * where the host tests look. Launching stacks a pager, a button and a label in one root view. Taps
 * toggle the button's colour, and the pager's scroll callbacks meet in one method that updates the
 * label and logs the page. The delegate owns the window, button and label and is itself the
 * pager's delegate, so it has to live as long as they do.
 */
#include "tests/host/demo/DemoDelegate.h"

#include "platform/base/Log.h"
#include "platform/services/RemoteNotificationPayload.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <string>

namespace demo {

namespace {
// Indexed by page, so there must be one colour for each. They differ clearly, which lets a
// screenshot tell which page is showing.
const ui::Color kPageColors[DemoDelegate::kPageCount] = {
    {0.80f, 0.20f, 0.20f, 1}, {0.20f, 0.65f, 0.30f, 1}, {0.20f, 0.35f, 0.80f, 1}};
const ui::Color kButtonColor = {0.95f, 0.95f, 0.95f, 1};
const ui::Color kButtonLitColor = {1.0f, 0.80f, 0.10f, 1};

std::string pageTitle(int page)
{
    // Pages are counted from 0 in the code and from 1 in the text: page 1 gives "Page 2".
    return "Page " + std::to_string(page + 1);
}
} // namespace

bool DemoDelegate::didFinishLaunching(ui::Application&)
{
    auto bounds = ui::Screen::mainScreen().bounds();
    window_ = std::make_shared<ui::Window>(bounds);
    auto root = std::make_shared<ui::View>(bounds);
    root->setBackgroundColor(ui::Color::black());
    // The pager fills the whole screen, so it is added first; the button and the label go in after
    // it to lie on top.
    root->addSubview(makePager(bounds));
    root->addSubview(makeButton(bounds));
    root->addSubview(makeLabel(bounds));

    window_->setRootView(root);
    window_->makeKeyAndVisible();
    base::Log::line("launched");
    return true;
}

void DemoDelegate::didReceiveRemoteNotification(ui::Application& application, const base::PropertyValue& payload)
{
    bool active = application.applicationState() == ui::ApplicationState::Active;
    auto text = services::RemoteNotificationPayload::alertText(payload);
    // A payload without alert text is logged as "-", so every notification leaves a line.
    base::Log::line("notification: " + text.value_or("-") + (active ? " (active)" : " (not active)"));
}

std::shared_ptr<ui::ScrollView> DemoDelegate::makePager(ui::Rect bounds)
{
    auto pager = std::make_shared<ui::ScrollView>(bounds);
    pager->setTag(kPagerTag);
    pager->setPagingEnabled(true);
    // Three screens wide and one high: on a 320 point screen the content is 960 wide, and there is
    // nothing to scroll vertically.
    pager->setContentSize({bounds.width() * float(kPageCount), bounds.height()});
    pager->setDelegate(this);
    for (int page = 0; page < kPageCount; ++page) {
        // Pages stand side by side, at 0, 320 and 640 on a 320 point screen.
        auto view = std::make_shared<ui::View>(ui::Rect{{bounds.width() * float(page), 0}, bounds.size});
        view->setBackgroundColor(kPageColors[page]);
        pager->addSubview(view);
    }
    auto doubleTap = std::make_shared<ui::TapGestureRecognizer>([](ui::GestureRecognizer&) {
        base::Log::line("double");
    });
    doubleTap->setNumberOfTapsRequired(2);
    // The recognizer sits on the pager, not on the root, so the button, a sibling, is outside its
    // view.
    pager->addGestureRecognizer(doubleTap);
    return pager;
}

std::shared_ptr<ui::Button> DemoDelegate::makeButton(ui::Rect bounds)
{
    // Half the width less 60 centres the 120 wide button. On a 320 by 480 screen that is x 100 and
    // y 380.
    button_ = std::make_shared<ui::Button>(ui::Rect{{bounds.width() / 2 - 60, bounds.height() - 100}, {120, 44}});
    button_->setTag(kButtonTag);
    button_->setBackgroundColor(kButtonColor);
    button_->setTitle("Tap me");
    button_->setTitleColor(ui::Color::black());
    button_->addTarget(this, [this](ui::Control&) { buttonTapped(); }, ui::ControlEventTouchUpInside);
    return button_;
}

std::shared_ptr<ui::Label> DemoDelegate::makeLabel(ui::Rect bounds)
{
    label_ = std::make_shared<ui::Label>(ui::Rect{{0, 40}, {bounds.width(), 30}});
    label_->setTag(kLabelTag);
    label_->setTextColor(ui::Color::white());
    label_->setTextAlignment(ui::TextAlignment::Center);
    // The scroll callbacks only report a pager that was moved, so the first title is set by hand.
    label_->setText(pageTitle(0));
    return label_;
}

void DemoDelegate::buttonTapped()
{
    buttonLit_ = !buttonLit_;
    button_->setBackgroundColor(buttonLit_ ? kButtonLitColor : kButtonColor);
    base::Log::line("tapped");
}

void DemoDelegate::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate)
{
    // A drag that goes on decelerating is not at rest yet; the other callback reports it later.
    // Without this check such a swipe would log a page twice, the first time from an offset still
    // in motion.
    if (!willDecelerate)
        pagerCameToRest(scrollView);
}

void DemoDelegate::scrollViewDidEndDecelerating(ui::ScrollView& scrollView)
{
    pagerCameToRest(scrollView);
}

void DemoDelegate::pagerCameToRest(const ui::ScrollView& scrollView)
{
    float width = scrollView.bounds().width();
    // Rounding picks the nearest page: an offset of 310 on a width of 320 gives 0.97 and so page
    // 1. A pager without width counts as page 0, which avoids dividing by zero.
    int page = width > 0 ? int(std::lround(scrollView.contentOffset().x / width)) : 0;
    label_->setText(pageTitle(page));
    base::Log::line("page " + std::to_string(page + 1));
}

} // namespace demo
