// Escape on About and Help, sent to the key window as the hosts send it.

#include "info/AboutViewController.h"
#include "info/HelpViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/info/InfoScreenFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class InfoKeys : public infotest::InfoScreenFixture {};

// Escape is Done: the screen goes, and the same screen opens again afterwards.
TEST_F(InfoKeys, EscapeClosesAboutAndHelpAsDoneDoes)
{
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ui::ViewController>()> make;
    };
    const Case cases[] = {
        {"about", [] { return std::make_shared<AboutViewController>(); }},
        {"help", [] { return std::make_shared<HelpViewController>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = c.make();
        for (int opening = 1; opening <= 2; ++opening) {
            present(screen);
            ASSERT_NE(presented(), nullptr);
            ui::Application::shared().keyWindow()->sendKey(ui::Key::Escape);
            waitForTransition();
            EXPECT_EQ(presented(), nullptr) << "opening " << opening;
        }
    }
}

} // namespace
