/*
 * One function-local screen backs both calls, so references already handed out see a later
 * replacement.
 */
#include "platform/ui/Screen.h"

namespace ui {

namespace {
Screen& current()
{
    static Screen screen = Screen::phone();
    return screen;
}
} // namespace

const Screen& Screen::mainScreen()
{
    return current();
}

void Screen::setMainScreen(const Screen& screen)
{
    current() = screen;
}

} // namespace ui
