#pragma once

#include "platform/ui/ApplicationDelegate.h"

#include <memory>

namespace ui {
class NavigationController;
class Window;
} // namespace ui

namespace gallery {

// A small application that shows every kind of screen the toolkit offers, for screenshots and
// for trying them by hand: a grouped table of entries under a black bar, each opening a form, a
// list, an alert, a menu or the loading overlay.
class GalleryDelegate : public ui::ApplicationDelegate {
public:
    bool didFinishLaunching(ui::Application& application) override;

private:
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
};

} // namespace gallery
