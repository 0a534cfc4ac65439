// The hosts as their own processes: the demo application and pindrel itself, run headless.

#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

// The status stays -1 when the program did not start, which no test expects as an exit code.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a program in the given folder, feeds it the input and collects both output streams.
// Relative paths in the arguments or in a script are therefore resolved against that folder.
Outcome runProcess(const std::string& program, const QStringList& arguments, const std::string& folder,
                   const std::string& input = {})
{
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(folder));
    process.start(QString::fromStdString(program), arguments);
    if (!process.waitForStarted(10000))
        return {};
    process.write(input.data(), qint64(input.size()));
    // Closing the channel gives the child an end of file, so a program that reads its script from
    // standard input does not wait for more.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    // An exit code means something only after a normal exit; a crash is reported as -1 instead.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

// Extra options go in front of the two that every demo run needs. A bare script name is looked up
// in the folder, which is also where relative output files land.
Outcome runDemo(const std::string& folder, const std::string& script, QStringList extra = {})
{
    extra << "--headless" << "--script" << QString::fromStdString(script);
    return runProcess(PINDREL_DEMO_PATH, extra, folder);
}

bool near(QColor actual, float r, float g, float b)
{
    // Expected channels run from 0 to 1 and are scaled to 255, with 2 steps of slack for rounding.
    // For 0.20 the target is 51, so 49 to 53 pass. Alpha is not compared.
    auto close = [](int channel, float expected) { return std::abs(channel - expected * 255) <= 2; };
    return close(actual.red(), r) && close(actual.green(), g) && close(actual.blue(), b);
}

// Depth first through a dumped view and its children.
QJsonObject findView(const QJsonObject& view, const std::function<bool(const QJsonObject&)>& match)
{
    // The view itself is tried before its children, so a matching parent wins over a match inside
    // it.
    if (match(view))
        return view;
    // A view without children yields an empty array, which ends the recursion. An empty object
    // travels back up as "not found".
    for (const auto& child : view["children"].toArray()) {
        auto found = findView(child.toObject(), match);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

TEST(HostProcessTest, DemoScenarioRunsEndToEndAndLeavesItsPictureAndTree)
{
    testsupport::TemporaryFolder folder;
    auto outcome = runDemo(folder.path(), HOST_SCENARIO_DIR "/demo.scenario");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.err.find("tapped\n"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("page 2\n"), std::string::npos) << outcome.err;

    QImage shot(QString::fromStdString(folder.path() + "/shot.png"), "PNG");
    ASSERT_FALSE(shot.isNull());
    // The default device is 320 by 480 points at scale 2, hence twice that in pixels.
    EXPECT_EQ(shot.size(), QSize(640, 960));
    // Pixel (320, 400) is point (160, 200), clear of the label at 40 to 70 and of the button that
    // starts at 380, so the page's own colour shows.
    EXPECT_TRUE(near(shot.pixelColor(320, 400), 0.20f, 0.65f, 0.30f)) << "the second page fills the screen";
    // The button spans 380 to 424 points in height, so its centre at 402 is pixel row 804.
    EXPECT_TRUE(near(shot.pixelColor(320, 804), 1.0f, 0.80f, 0.10f)) << "the button is lit after its tap";

    std::ifstream treeFile(folder.path() + "/tree.json");
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string treeText((std::istreambuf_iterator<char>(treeFile)), std::istreambuf_iterator<char>());
    QJsonParseError error;
    auto tree = QJsonDocument::fromJson(QByteArray::fromStdString(treeText), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(tree["screen"].toObject()["scale"].toDouble(), 2);
    auto windows = tree["windows"].toArray();
    ASSERT_EQ(windows.size(), 1);
    auto window = windows[0].toObject();
    EXPECT_EQ(window["class"].toString(), "ui::Window");
    // A missing tag reads as 0, so untagged views do not match the tags 1 to 3 looked for here.
    auto label = findView(window, [](const QJsonObject& v) { return v["tag"].toInt() == 3; });
    EXPECT_EQ(label["text"].toString(), "Page 2");
    auto button = findView(window, [](const QJsonObject& v) { return v["tag"].toInt() == 2; });
    auto frame = button["frame"].toObject();
    // QJsonObject writes its keys in sorted order, so the compact text is stable. The numbers
    // follow from the demo's layout: 320 / 2 - 60 = 100 and 480 - 100 = 380.
    EXPECT_EQ(QJsonDocument(frame).toJson(QJsonDocument::Compact), R"({"height":44,"width":120,"x":100,"y":380})");
    EXPECT_EQ(button["visible"].toBool(), true);
    EXPECT_EQ(button["hidden"].toBool(), false);
    EXPECT_EQ(button["alpha"].toDouble(), 1);
    auto pager = findView(window, [](const QJsonObject& v) { return v["tag"].toInt() == 1; });
    EXPECT_EQ(pager["class"].toString(), "ui::ScrollView");
    auto pages = pager["children"].toArray();
    // More children are allowed, but the pages must come first for index 1 to be the second page.
    ASSERT_GE(pages.size(), 3);
    // The second page lies at 320 in the pager's content. With the pager scrolled by 320 it
    // appears at 0, so the dump has to take the scroll offset into account.
    EXPECT_EQ(pages[1].toObject()["frame"].toObject()["x"].toDouble(), 0) << "frames are where the screen shows them";
}

TEST(HostProcessTest, ScreenshotsHaveTheDevicesPixels)
{
    const struct {
        const char* device;
        QSize pixels;
    } devices[] = {{"iphone", {320, 480}}, {"iphone-retina", {640, 960}}, {"ipad", {768, 1024}}};
    testsupport::TemporaryFolder folder;
    testsupport::writeFile(folder.path() + "/shot.scenario", "screenshot shot.png\n");
    for (const auto& device : devices) {
        // Each run writes the same shot.png. The three sizes differ, so a picture left over from
        // the previous device would not pass for the current one.
        auto outcome = runDemo(folder.path(), "shot.scenario", {"--device", device.device});
        ASSERT_EQ(outcome.status, 0) << device.device << ": " << outcome.err;
        EXPECT_EQ(QImage(QString::fromStdString(folder.path() + "/shot.png")).size(), device.pixels) << device.device;
    }
}

TEST(HostProcessTest, FailuresExitWithTheLineAndWrongUsageWithTheUsage)
{
    const struct {
        const char* script;
        const char* message;
    } failing[] = {
        {"wait 0.1\n\nexpect-tag 2 hidden\ntap-tag 2\n", "line 3: expect-tag 2 hidden: it is visible\n"},
        {"tap-tag 2\ntap 1\n", "line 2: tap 1: wrong number of arguments\n"},
    };
    testsupport::TemporaryFolder folder;
    for (const auto& entry : failing) {
        testsupport::writeFile(folder.path() + "/failing.scenario", entry.script);
        auto outcome = runDemo(folder.path(), "failing.scenario");
        EXPECT_EQ(outcome.status, 1) << entry.script;
        EXPECT_NE(outcome.err.find(entry.message), std::string::npos) << outcome.err;
        // In the second script a valid tap stands before the malformed line. That it logs nothing
        // shows that argument counts are checked before the first command runs.
        EXPECT_EQ(outcome.err.find("tapped"), std::string::npos) << "nothing after the failure runs: " << outcome.err;
    }

    // A script that cannot be read is a plain failure, never an abort.
    for (const char* script : {"no-such.scenario", "."}) {
        // One name does not exist and the other is a folder, so both ways of failing to read are
        // covered.
        auto unreadable = runDemo(folder.path(), script);
        EXPECT_EQ(unreadable.status, 1) << script;
        EXPECT_NE(unreadable.err.find(std::string("cannot read the script ") + script), std::string::npos)
            << unreadable.err;
    }
    // Only the device name is wrong here. Wrong usage exits with 2, which tells it apart from the
    // 1 of a failed script.
    auto usage = runProcess(PINDREL_DEMO_PATH, {"--headless", "--device", "watch", "--script", "-"}, folder.path());
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("usage: pindrel_demo"), std::string::npos) << usage.err;
}

TEST(HostProcessTest, PindrelStartsHeadlessWithItsDataInTheGivenFolder)
{
    testsupport::TemporaryFolder folder;
    // The test does not create this folder, so whatever is found in it afterwards comes from the
    // process.
    auto data = folder.path() + "/data";
    // The script name "-" makes the program read its commands from standard input, which is the
    // last argument's text.
    auto outcome = runProcess(PINDREL_APP_PATH, {"--headless", "--data-dir", QString::fromStdString(data),
                                                 "--script", "-"},
                              folder.path(), "wait 1\nexpect-tag -202 visible\nquit\n");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // Both streams are joined, so the check does not depend on which of them carries the log.
    EXPECT_NE((outcome.out + outcome.err).find("Initializing......"), std::string::npos) << outcome.out << outcome.err;
    EXPECT_TRUE(std::filesystem::is_directory(data + "/.myDoc/resouces/backgrounds"));
    EXPECT_TRUE(std::filesystem::is_regular_file(data + "/.myDoc/db/db.sqlite"));
}

} // namespace

namespace {

// The toolkit's screens through the scenario runner at scale 2: every screen opens and closes by
// its own buttons, and each screenshot shows what it should.
TEST(HostProcessTest, GalleryScenarioOpensEveryKindOfScreen)
{
    testsupport::TemporaryFolder folder;
    auto outcome = runProcess(PINDREL_GALLERY_PATH,
                              {"--headless", "--device", "iphone-retina", "--data-dir",
                               QString::fromStdString(folder.path() + "/data"), "--script",
                               HOST_SCENARIO_DIR "/gallery.scenario"},
                              folder.path());
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.err.find("menu Delete\n"), std::string::npos) << "the menu's button reached its delegate";

    // A missing or unreadable file gives a null image, whose size cannot equal 640 by 960, so the
    // loop below also proves that each picture was written.
    auto shot = [&](const char* name) { return QImage(QString::fromStdString(folder.path() + "/" + name), "PNG"); };
    for (const char* name : {"toolkit-grouped-table.png", "toolkit-modal-form.png", "toolkit-plain-table.png",
                             "toolkit-alert.png", "toolkit-action-sheet.png", "toolkit-loading-overlay.png"})
        EXPECT_EQ(shot(name).size(), QSize(640, 960)) << name;
    QImage home = shot("toolkit-grouped-table.png");
    QImage alert = shot("toolkit-alert.png");
    QImage sheet = shot("toolkit-action-sheet.png");
    // This is pixel (30, 700), the same spot that the next check reads under the alert: white
    // here, below 160 in red there.
    EXPECT_TRUE(near(home.pixelColor(30, 1400 / 2), 1, 1, 1)) << "a white row of the grouped table";
    EXPECT_LT(alert.pixelColor(30, 700).red(), 160) << "the screen under the alert is dimmed";
    // High red alone would also fit white, so the low green checked next is what makes the pixel
    // red.
    EXPECT_GT(sheet.pixelColor(320, 640).red(), 180) << "the destructive button is red";
    EXPECT_LT(sheet.pixelColor(320, 640).green(), 100);
}

} // namespace
