// A file dropped on the window, handed to the application as the desktop host hands it.

#include "platform/media/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "tests/support/TestPictures.h"
#include "tests/workbench/MainScreenCommandsFixture.h"
#include "workbench/ViewTags.h"
#include "workbench/photo/PhotoScrollView.h"

#include <filesystem>
#include <functional>
#include <string>

using namespace ViewTags;

namespace workbenchtest {
namespace {

namespace fs = std::filesystem;

class PhotoDropTest : public MainScreenCommandsFixture {
protected:
    std::string file(const std::string& name, const std::string& bytes) const
    {
        std::string path = dataDir() + "/" + name;
        testsupport::writeFile(path, bytes);
        return path;
    }

    static ui::Application& application() { return ui::Application::shared(); }
};

// Taken as a photo picked in the photo workbench: the workbench switches, the photo is fitted
// into the box and drawn upright, and lies between the background and the frame overlay.
TEST_F(PhotoDropTest, DroppedPictureBecomesThePhotoOfThePhotoWorkbench)
{
    launchSeeded();
    // Stored on its side: the upright photo is portrait.
    std::string path = file("camera.jpg", testsupport::jpegBytes(2048, 1536, 6));
    EXPECT_TRUE(application().canOpenFile(path));
    ASSERT_TRUE(application().openFile(path));

    EXPECT_EQ(mainScreen().currentWorkbenViewTag(), kPhotoView);
    auto* pictureButton = dynamic_cast<ui::Button*>(tagged(kToolbar)->subviews().at(5).get());
    ASSERT_NE(pictureButton, nullptr);
    EXPECT_EQ(pictureButton->imageForState(ui::ControlStateNormal)->source(), "picture-blue.png");
    EXPECT_FALSE(taggedInBar(kDecorationButton)->isHidden());
    PhotoScrollView* photo = mainScreen().photoView().get();
    ASSERT_NE(photo, nullptr);
    ASSERT_TRUE(photo->hasPhoto());
    EXPECT_EQ(photo->imageView()->image()->pixelSize(), (media::Image::PixelSize{1152, 1536}));
    EXPECT_EQ(tagged(kWorkbench)->subviews().at(1).get(), photo);
    EXPECT_EQ(photo->frame(), mainScreen().screenFrameRect());

    // A second drop replaces it, as a second pick does.
    std::string second = file("small.jpg", testsupport::jpegBytes(640, 480));
    ASSERT_TRUE(application().openFile(second));
    EXPECT_NE(mainScreen().photoView().get(), photo);
    EXPECT_EQ(mainScreen().photoView()->imageView()->image()->pixelSize(), (media::Image::PixelSize{640, 480}));
}

TEST_F(PhotoDropTest, FileThatIsNoPictureIsDeclinedAndNothingChanges)
{
    launchSeeded();
    struct Case {
        const char* name;
        std::function<std::string()> make;
    };
    const Case cases[] = {
        {"text named as a picture", [this] { return file("note.jpg", "just some words, no picture"); }},
        {"a JPEG's first bytes only", [this] { return file("cut.jpg", testsupport::jpegBytes(64, 64).substr(0, 4)); }},
        {"missing", [this] { return dataDir() + "/nowhere.png"; }},
        {"a folder", [this] {
             fs::create_directory(dataDir() + "/album.png");
             return dataDir() + "/album.png";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = c.make();
        EXPECT_FALSE(application().canOpenFile(path));
        EXPECT_FALSE(application().openFile(path));
        EXPECT_EQ(mainScreen().currentWorkbenViewTag(), kBackgroundPaging);
        EXPECT_EQ(mainScreen().photoView(), nullptr);
    }
}

// Nothing changes under a screen or a menu in front, nor before the first workbench.
TEST_F(PhotoDropTest, PictureIsDeclinedWhileTheMainScreenIsNotReadyForIt)
{
    forEachStateNotReadyForCommands([this] {
        std::string path = file("photo.jpg", testsupport::jpegBytes(320, 240));
        int workbench = mainScreen().currentWorkbenViewTag();
        auto photo = mainScreen().photoView();
        EXPECT_FALSE(application().canOpenFile(path));
        EXPECT_FALSE(application().openFile(path));
        EXPECT_EQ(mainScreen().currentWorkbenViewTag(), workbench);
        EXPECT_EQ(mainScreen().photoView(), photo);
    });
}

} // namespace
} // namespace workbenchtest
