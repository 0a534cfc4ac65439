// Qt Widgets stays out of every process until the desktop host loads its widgets module.
#include "platform/host/desktop/DesktopWidgets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

bool widgetsMapped()
{
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("libQt6Widgets") != std::string::npos;
}

} // namespace

TEST(DesktopWidgets, QtWidgetsIsMappedOnlyOnceTheModuleIsLoaded)
{
    EXPECT_FALSE(widgetsMapped()) << "linked into the platform again";
    const host::DesktopWidgets* widgets = host::DesktopWidgets::module();
    ASSERT_NE(widgets, nullptr);
    EXPECT_TRUE(widgetsMapped());
    EXPECT_EQ(host::DesktopWidgets::module(), widgets) << "loaded once";
}
