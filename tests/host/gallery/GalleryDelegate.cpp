/*
 * Builds the application's window at launch, as large as the main screen, with a navigation
 * controller under a black bar that starts at the home controller. The delegate keeps both
 * objects, so they live on after launch returns.
 */
#include "tests/host/gallery/GalleryDelegate.h"

#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/NavigationController.h"
#include "tests/host/gallery/GalleryHomeController.h"

namespace gallery {

bool GalleryDelegate::didFinishLaunching(ui::Application&)
{
    window_ = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
    window_->setBackgroundColor(ui::Color::black());
    navigation_ = std::make_shared<ui::NavigationController>(std::make_shared<GalleryHomeController>());
    navigation_->navigationBar().setBarStyle(ui::BarStyle::Black);
    window_->addSubview(navigation_->view());
    window_->makeKeyAndVisible();
    return true;
}

} // namespace gallery
