// The desktop host as a person meets it: pindrel_demo in a real X window (Xvfb), driven by
// xdotool, its pixels compared with the headless host's after the same steps.

#include "tests/support/AppFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Caps each xdotool or import run, the wait for Xvfb's display number and the start of the demo;
// the headless run gets three times as long.
constexpr int kToolTimeoutMs = 10000;
constexpr int kLineTimeoutMs = 10000;
constexpr int kPixelsTimeoutMs = 5000;

// In window pixels of the 640 x 960 screen (points times 2): the demo's button and a page.
constexpr int kButtonX = 320, kButtonY = 804;
// The drag covers 400 window pixels to the left, which is 200 points of a screen 320 points wide.
constexpr int kDragFromX = 500, kDragToX = 100, kDragY = 400;

bool isInstalled(const char* program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// Asks politely first and kills after two seconds; the second wait lets the killed process be
// reaped before its QProcess is destroyed.
void endProcess(QProcess& process)
{
    // TearDown also runs after a skipped SetUp, when neither process was ever started.
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(2000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}

// Pixels that differ between two pictures of the same size, after both are made opaque RGB32.
long differingPixels(const QImage& first, const QImage& second)
{
    // Pictures of unequal size cannot be paired pixel by pixel, so the whole area of the first
    // counts as different.
    if (first.size() != second.size())
        return long(first.width()) * first.height();
    auto a = first.convertToFormat(QImage::Format_RGB32);
    auto b = second.convertToFormat(QImage::Format_RGB32);
    long count = 0;
    for (int y = 0; y < a.height(); ++y) {
        auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        // Each comparison adds 0 or 1; the mask leaves out the top byte, which carries no colour
        // in RGB32.
        for (int x = 0; x < a.width(); ++x)
            count += (rowA[x] & 0xffffff) != (rowB[x] & 0xffffff);
    }
    return count;
}

class DesktopWindowTest : public ::testing::Test {
protected:
    // The order matters: the demo needs the folders and the display's name, and the window search
    // needs the demo's process id. A skip returns from here and the test body does not run.
    void SetUp() override
    {
        if (!isInstalled("Xvfb") || !isInstalled("xdotool"))
            GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/packages.sh test installs them)";
        QDir().mkpath(path("data"));
        QDir().mkpath(path("pictures"));
        startDisplay();
        startDemo();
        window_ = findDemoWindow();
    }

    // The demo goes first, so that it does not lose its X server while still running.
    void TearDown() override
    {
        endProcess(demo_);
        endProcess(display_);
    }

    QString path(const QString& name) const { return QString::fromStdString(folder_.path()) + "/" + name; }

    QStringList folderArguments() const
    {
        return {"--data-dir", path("data"), "--pictures-dir", path("pictures")};
    }

    // Xvfb picks a free display itself and names it once it takes clients.
    void startDisplay()
    {
        display_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        QDeadlineTimer deadline(kToolTimeoutMs);
        // Waits in slices of 100 ms, so that an Xvfb that exits early ends the loop without using
        // up the whole deadline.
        while (!display_.canReadLine() && !deadline.hasExpired() && display_.state() != QProcess::NotRunning)
            display_.waitForReadyRead(100);
        // With no line to read this is empty and the assertion reports Xvfb's own message;
        // otherwise "5\n" becomes display ":5".
        auto number = QString::fromLatin1(display_.readLine()).trimmed();
        ASSERT_FALSE(number.isEmpty()) << "Xvfb did not start: " << display_.readAllStandardError().toStdString();
        displayName_ = ":" + number;
    }

    // Starts from the test's own environment and overrides two entries, so that a display or Qt
    // platform set outside cannot draw the demo away from Xvfb.
    QProcessEnvironment displayEnvironment() const
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", displayName_);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        return environment;
    }

    void startDemo()
    {
        demo_.setProcessEnvironment(displayEnvironment());
        // waitForLine() reads a single stream, so lines are found whether the demo writes them to
        // standard output or standard error.
        demo_.setProcessChannelMode(QProcess::MergedChannels);
        demo_.start(PINDREL_DEMO_PATH, folderArguments());
        ASSERT_TRUE(demo_.waitForStarted(kToolTimeoutMs));
    }

    // Runs one program to its end on the test display and returns its trimmed output. A timeout or
    // a non-zero exit fails the test without stopping it, so callers still get a string, perhaps
    // an empty one.
    QString tool(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(displayEnvironment());
        process.start(program, arguments);
        bool finished = process.waitForFinished(kToolTimeoutMs);
        if (!finished)
            process.kill();
        EXPECT_TRUE(finished && process.exitCode() == 0)
            << program.toStdString() << " " << arguments.join(' ').toStdString() << ": "
            << process.readAllStandardError().toStdString();
        return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    }

    QString findDemoWindow()
    {
        // With --sync xdotool itself waits for a matching window, and tool()'s timeout bounds that
        // wait. It prints one id per line; the last is taken, and empty output gives an empty id.
        auto found = tool("xdotool", {"search", "--sync", "--onlyvisible", "--pid", QString::number(demo_.processId())});
        return found.split('\n').last();
    }

    // Reads and discards lines up to and including the match, so successive calls must ask for
    // lines in the order the demo prints them.
    bool waitForLine(const QString& line)
    {
        QDeadlineTimer deadline(kLineTimeoutMs);
        for (;;) {
            // Buffered lines are used up before the deadline and the process state are looked at,
            // so output that has already arrived still counts.
            while (demo_.canReadLine())
                if (QString::fromLocal8Bit(demo_.readLine()).trimmed() == line)
                    return true;
            if (deadline.hasExpired() || demo_.state() == QProcess::NotRunning)
                return false;
            demo_.waitForReadyRead(100);
        }
    }

    QImage windowPixels()
    {
        auto file = path("desktop.png");
        // Without this a failed import would leave the previous picture to be read as if it were
        // new.
        QFile::remove(file);
        tool("import", {"-window", window_, "png:" + file});
        return QImage(file);
    }

    // Runs the demo a second time without a window. The steps must end in a newline, because the
    // screenshot command is appended directly after them.
    QImage headlessPixels(const QString& steps)
    {
        auto script = path("steps.txt");
        QFile file(script);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((steps + "screenshot " + path("headless.png") + "\n").toUtf8());
        file.close();
        QProcess headless;
        headless.start(PINDREL_DEMO_PATH, QStringList{"--headless", "--script", script} + folderArguments());
        EXPECT_TRUE(headless.waitForFinished(kToolTimeoutMs * 3));
        EXPECT_EQ(headless.exitCode(), 0) << headless.readAllStandardError().toStdString();
        return QImage(path("headless.png"));
    }

    testsupport::TemporaryFolder folder_;
    QProcess display_;
    QProcess demo_;
    QString displayName_;
    QString window_;
};

TEST_F(DesktopWindowTest, ShowsTheScreenTakesClicksAndDragsAndMatchesTheHeadlessPixels)
{
    ASSERT_FALSE(window_.isEmpty()) << "the demo's window did not appear";
    EXPECT_TRUE(tool("xdotool", {"getwindowgeometry", window_}).contains("Geometry: 640x960"));

    // --sync holds the click back until the pointer has really moved.
    tool("xdotool", {"mousemove", "--sync", "--window", window_, QString::number(kButtonX), QString::number(kButtonY),
                     "click", "1"});
    EXPECT_TRUE(waitForLine("tapped"));

    QStringList drag = {"mousemove", "--sync", "--window", window_, QString::number(kDragFromX),
                        QString::number(kDragY), "mousedown", "1"};
    // Ten moves, from x = 460 down to 100, each after a 20 ms pause, so the drag arrives as a
    // gradual movement and not as one jump.
    for (int x = kDragFromX - 40; x >= kDragToX; x -= 40)
        drag << "sleep" << "0.02" << "mousemove" << "--window" << window_ << QString::number(x) << QString::number(kDragY);
    drag << "mouseup" << "1";
    tool("xdotool", drag);
    EXPECT_TRUE(waitForLine("page 2"));

    // The script works in points, so window pixels are halved: "tap 160 402", then "drag 250 200
    // 50 200", where %4 serves as both the start and the end height.
    auto expected = headlessPixels(QString("tap %1 %2\ndrag %3 %4 %5 %4\nwait 1\n")
                                       .arg(kButtonX / 2)
                                       .arg(kButtonY / 2)
                                       .arg(kDragFromX / 2)
                                       .arg(kDragY / 2)
                                       .arg(kDragToX / 2));
    ASSERT_EQ(expected.size(), QSize(640, 960));
    ASSERT_TRUE(isInstalled("import")) << "ImageMagick's import takes the screenshot (scripts/packages.sh test)";
    // The last frame of the settling page may still be on its way.
    QImage shown;
    long differing = 0;
    QDeadlineTimer deadline(kPixelsTimeoutMs);
    // Takes new screenshots until one matches exactly or five seconds have passed; the last one
    // taken is judged below.
    do {
        shown = windowPixels();
        differing = differingPixels(shown, expected);
    } while (differing != 0 && !deadline.hasExpired());
    // A missing screenshot has no area and so counts no differing pixels; only its size gives it
    // away.
    EXPECT_EQ(shown.size(), QSize(640, 960));
    EXPECT_EQ(differing, 0) << "pixels differ from the headless rendering";

    // Two clicks 80 ms apart. They come after the comparison because the headless script has no
    // such step.
    tool("xdotool", {"mousemove", "--sync", "--window", window_, "320", "300", "click", "--repeat", "2", "--delay",
                     "80", "1"});
    EXPECT_TRUE(waitForLine("double"));
}

} // namespace
