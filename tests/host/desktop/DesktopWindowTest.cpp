// The desktop host as a person meets it: pindrel_demo in a real X window (Xvfb), driven by
// xdotool, its pixels compared with the headless host's after the same steps.

#include "tests/support/AppFixture.h"
#include "tests/support/XvfbDisplay.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

constexpr int kLineTimeoutMs = 10000;
constexpr int kPixelsTimeoutMs = 5000;

// In window pixels of the 640 x 960 screen (points times 2): the demo's button and a page.
constexpr int kButtonX = 320, kButtonY = 804;
// The drag covers 400 window pixels to the left, which is 200 points of a screen 320 points wide.
constexpr int kDragFromX = 500, kDragToX = 100, kDragY = 400;

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (auto missing = testsupport::XvfbDisplay::missingTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " needed (scripts/packages.sh test installs them)";
        QDir().mkpath(path("data"));
        QDir().mkpath(path("pictures"));
        ASSERT_TRUE(display_.start()) << display_.error().toStdString();
        if (!displayScaleFactor().isEmpty())
            display_.setEnvironmentValue("QT_SCALE_FACTOR", displayScaleFactor());
        demo_ = &display_.startProgram(PINDREL_DEMO_PATH, deviceArguments() + folderArguments());
        window_ = display_.waitForWindow(demo_->processId());
    }

    // The device the demo runs as, and the display's pixel ratio (empty: Qt's own).
    virtual QStringList deviceArguments() const { return {}; }
    virtual QString displayScaleFactor() const { return {}; }

    QString path(const QString& name) const { return QString::fromStdString(folder_.path()) + "/" + name; }

    QStringList folderArguments() const
    {
        return {"--data-dir", path("data"), "--pictures-dir", path("pictures")};
    }

    bool waitForLine(const QString& line)
    {
        QDeadlineTimer deadline(kLineTimeoutMs);
        for (;;) {
            while (demo_->canReadLine())
                if (QString::fromLocal8Bit(demo_->readLine()).trimmed() == line)
                    return true;
            if (deadline.hasExpired() || demo_->state() == QProcess::NotRunning)
                return false;
            demo_->waitForReadyRead(100);
        }
    }

    QImage headlessPixels(const QString& steps)
    {
        auto script = path("steps.txt");
        QFile file(script);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((steps + "screenshot " + path("headless.png") + "\n").toUtf8());
        file.close();
        QProcess headless;
        headless.start(PINDREL_DEMO_PATH, QStringList{"--headless", "--script", script} + deviceArguments() + folderArguments());
        EXPECT_TRUE(headless.waitForFinished(testsupport::XvfbDisplay::kToolTimeoutMs * 3));
        EXPECT_EQ(headless.exitCode(), 0) << headless.readAllStandardError().toStdString();
        return QImage(path("headless.png"));
    }

    testsupport::TemporaryFolder folder_;
    testsupport::XvfbDisplay display_;
    QProcess* demo_ = nullptr;
    QString window_;
};

TEST_F(DesktopWindowTest, ShowsTheScreenTakesClicksAndDragsAndMatchesTheHeadlessPixels)
{
    ASSERT_FALSE(window_.isEmpty()) << "the demo's window did not appear";
    EXPECT_EQ(display_.windowSize(window_), QSize(640, 960));

    display_.xdotool({"mousemove", "--sync", "--window", window_, QString::number(kButtonX),
                      QString::number(kButtonY), "click", "1"});
    EXPECT_TRUE(waitForLine("tapped"));

    QStringList drag = {"mousemove", "--sync", "--window", window_, QString::number(kDragFromX),
                        QString::number(kDragY), "mousedown", "1"};
    for (int x = kDragFromX - 40; x >= kDragToX; x -= 40)
        drag << "sleep" << "0.02" << "mousemove" << "--window" << window_ << QString::number(x) << QString::number(kDragY);
    drag << "mouseup" << "1";
    display_.xdotool(drag);
    EXPECT_TRUE(waitForLine("page 2"));

    auto expected = headlessPixels(QString("tap %1 %2\ndrag %3 %4 %5 %4\nwait 1\n")
                                       .arg(kButtonX / 2)
                                       .arg(kButtonY / 2)
                                       .arg(kDragFromX / 2)
                                       .arg(kDragY / 2)
                                       .arg(kDragToX / 2));
    ASSERT_EQ(expected.size(), QSize(640, 960));
    // The last frame of the settling page may still be on its way.
    // The status bar's time is drawn when each host draws: a minute may turn between the two.
    auto shown = display_.waitForPixels(window_, expected, {QRect(200, 0, 240, 40)}, kPixelsTimeoutMs);
    EXPECT_EQ(shown.shown.size(), QSize(640, 960));
    EXPECT_EQ(shown.differing, 0) << "pixels differ from the headless rendering";

    display_.xdotool({"mousemove", "--sync", "--window", window_, "320", "300", "click", "--repeat", "2",
                      "--delay", "80", "1"});
    EXPECT_TRUE(waitForLine("double"));
}

// A plain phone (320 x 480 pixels) on a display of pixel ratio 2: every device pixel is a sharp
// 2 x 2 square of the display's, and clicks land where they are drawn.
class DesktopWindowHighDensityTest : public DesktopWindowTest {
protected:
    QStringList deviceArguments() const override { return {"--device", "iphone"}; }
    QString displayScaleFactor() const override { return "2"; }
};

TEST_F(DesktopWindowHighDensityTest, DrawsEachDevicePixelAsASharpSquareAndMapsClicksBack)
{
    ASSERT_FALSE(window_.isEmpty()) << "the demo's window did not appear";
    EXPECT_EQ(display_.windowSize(window_), QSize(640, 960));

    display_.xdotool({"mousemove", "--sync", "--window", window_, QString::number(kButtonX),
                      QString::number(kButtonY), "click", "1"});
    EXPECT_TRUE(waitForLine("tapped"));

    auto headless = headlessPixels(QString("tap %1 %2\nwait 1\n").arg(kButtonX / 2).arg(kButtonY / 2));
    ASSERT_EQ(headless.size(), QSize(320, 480));
    auto expected = headless.scaled(640, 960, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    auto shown = display_.waitForPixels(window_, expected, {QRect(200, 0, 240, 40)}, kPixelsTimeoutMs);
    EXPECT_EQ(shown.differing, 0) << "pixels differ from the headless rendering doubled";
}

} // namespace
