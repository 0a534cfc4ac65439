// The program's identity on the desktop, in-process on Qt's offscreen platform.

#include "platform/host/desktop/DesktopWindowIdentity.h"

#include "platform/base/Bundle.h"
#include "platform/base/OffscreenApplication.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"

#include <QGuiApplication>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Checks that applying an identity sets Qt's desktop file name and gives the window an icon read
// from the bundle folder. The fixture points the main bundle at a temporary folder holding a real
// 32 x 32 PNG and a text file with a .png name. The bundle path and the desktop file name belong
// to the whole process, so the destructor puts both back for later tests.
class DesktopWindowIdentityTest : public ::testing::Test {
protected:
    DesktopWindowIdentityTest()
    {
        base::OffscreenApplication::ensure();
        base::Bundle::mainBundle().setResourcePath(bundle_.path());
        testsupport::writeFile(bundle_.path() + "/icon.png", testsupport::pngBytes(32, 32, true));
        testsupport::writeFile(bundle_.path() + "/notes.png", "not a picture");
    }
    ~DesktopWindowIdentityTest() override
    {
        base::Bundle::mainBundle().setResourcePath(savedBundle_);
        QGuiApplication::setDesktopFileName(savedDesktopFileName_);
    }

    testsupport::TemporaryFolder bundle_;
    // Member initialisers run before the constructor's body, so this still reads the path from
    // before the redirection.
    std::string savedBundle_ = base::Bundle::mainBundle().resourcePath();
    QString savedDesktopFileName_ = QGuiApplication::desktopFileName();
};

TEST_F(DesktopWindowIdentityTest, NamesTheDesktopEntryAndShowsTheBundlesIcon)
{
    QWindow window;
    host::DesktopWindowIdentity::apply({"org.example.Sketch", "icon.png"}, window);
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.example.Sketch");
    ASSERT_FALSE(window.icon().isNull());
    EXPECT_EQ(window.icon().pixmap(32).size(), QSize(32, 32)) << "the bundle's picture, drawable";
}

// The theme here has no icon of that name: the window keeps the desktop's own.
TEST_F(DesktopWindowIdentityTest, AMissingOrBrokenPictureGivesNoIconUnlessTheThemeHasOne)
{
    // gone.png is never written, while notes.png exists but holds plain text, so a failed lookup
    // and a failed decode are both covered.
    for (const char* file : {"gone.png", "notes.png", ""}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(host::DesktopWindowIdentity::icon({"org.example.NoSuchIcon", file}).isNull());
        QWindow window;
        host::DesktopWindowIdentity::apply({"org.example.NoSuchIcon", file}, window);
        EXPECT_TRUE(window.icon().isNull());
    }
}

} // namespace
