/*
 * Drives the real application window with xdotool input and writes each step down as a scenario
 * line too, then checks the window against a headless run of the same lines. Input helpers act on
 * the window at once, while their lines only gather in the current entry of sessions_, which a
 * launch must have opened. At a checkpoint replay() runs all the gathered sessions from empty
 * folders, and its last screenshot is what the window has to show. A content server has to be
 * started before the launch, because its address is passed to the application as an argument.
 */
#include "tests/e2e/E2EFixture.h"

#include "tests/support/TestPictures.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <cmath>
#include <map>

namespace e2e {

namespace {

constexpr int kHeadlessTimeoutMs = 60000;
// Together with the pause below, a drag takes at least 12 x 0.02 = 0.24 seconds between press and
// release.
constexpr int kDragSteps = 12;
constexpr const char* kDragStepSeconds = "0.02";
constexpr const char* kHoldSeconds = "0.3";
constexpr const char* kDoubleClickDelayMs = "80";
constexpr const char* kKeyDelayMs = "30";
constexpr const char* kNotchDelayMs = "60";
constexpr const char* kDialogTitle = "Choose a Picture";

// Scenario key names on the left, the X key names xdotool takes on the right; key() fails the test
// for a name that isn't listed.
const std::map<QString, QString> kKeySymbols = {
    {"return", "Return"}, {"backspace", "BackSpace"}, {"escape", "Escape"}, {"left", "Left"},
    {"right", "Right"},   {"up", "Up"},               {"down", "Down"},     {"home", "Home"},
    {"end", "End"},       {"delete", "Delete"}};

QString number(float value)
{
    return QString::number(double(value));
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this function: the
// caller runs on with the test marked as failed.
void writeText(const QString& file, const QString& text)
{
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    out.write(text.toUtf8());
}

QString currentTestName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? QString("%1.%2").arg(info->test_suite_name(), info->name()) : QString("test");
}

} // namespace

// In window pixels, not points: this one spans x 200 to 439 and y 0 to 39, which is 100 to 220 by
// 0 to 20 in points.
const QRect E2EFixture::kStatusBarTime{200, 0, 240, 40};
const QRect E2EFixture::kPreviewClock{40, 50, 560, 170};
const QRect E2EFixture::kSpinner{272, 388, 96, 96};

void E2EFixture::SetUp()
{
    if (auto missing = testsupport::XvfbDisplay::missingTools(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString()
                     << " needed for the end-to-end suite (scripts/packages.sh test installs them)";
    for (const char* folder : {"data", "pictures", "home/config", "home/cache", "home/share", "home/runtime"})
        ASSERT_TRUE(QDir().mkpath(path(folder)));
    // The XDG rules want the runtime folder open to its owner alone.
    QFile::setPermissions(path("home/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Whatever the toolkit keeps of its own (the file dialog's history, caches) stays in the test.
    home_.insert("HOME", path("home"));
    home_.insert("XDG_CONFIG_HOME", path("home/config"));
    home_.insert("XDG_CACHE_HOME", path("home/cache"));
    home_.insert("XDG_DATA_HOME", path("home/share"));
    home_.insert("XDG_RUNTIME_DIR", path("home/runtime"));
    // Programs on the display get these values here and the headless runs get them in replay(), so
    // both hosts see the same home.
    for (const auto& name : home_.keys())
        display_.setEnvironmentValue(name, home_.value(name));
    ASSERT_TRUE(display_.start()) << display_.error().toStdString();
    testsupport::writeFile(photoPath().toStdString(), testsupport::jpegBytes(1600, 1200));
}

QStringList E2EFixture::filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator found(folder, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext())
        files << QDir(folder).relativeFilePath(found.next());
    // QDirIterator promises no order; sorted lists can be compared between the two hosts.
    files.sort();
    return files;
}

QString E2EFixture::path(const QString& name) const
{
    return QString::fromStdString(folder_.path()) + "/" + name;
}

void E2EFixture::startContentServer()
{
    auto portFile = path("content-server.port");
    // Port 0 lets the system pick a free port, which the server reports through the file.
    auto& server = display_.startProgram(PINDREL_CONTENT_SERVER_PATH, {"--port", "0", "--port-file", portFile,
                                                                       "--content", PINDREL_DEMO_CONTENT_DIR});
    QDeadlineTimer deadline(testsupport::XvfbDisplay::kToolTimeoutMs);
    QString port;
    // An absent or still empty file means another round; the loop also ends once the server exits,
    // so a failed start doesn't use up the whole time-out.
    while (port.isEmpty() && !deadline.hasExpired() && server.state() == QProcess::Running) {
        QFile file(portFile);
        if (file.open(QIODevice::ReadOnly))
            port = QString::fromLatin1(file.readAll()).trimmed();
        if (port.isEmpty())
            QThread::msleep(20);
    }
    ASSERT_FALSE(port.isEmpty()) << "the content server did not start: " << server.readAll().toStdString();
    contentServer_ = "http://127.0.0.1:" + port;
}

void E2EFixture::launch()
{
    // The session has to exist before any step, since headless() writes into the last one.
    sessions_.emplace_back();
    startApp();
}

void E2EFixture::launchToTheWorkbench()
{
    launch();
    headless("wait 0.5");
    expectShown("the background workbench");
}

void E2EFixture::launchShowing(const QString& what, const std::vector<QRect>& ignored, const QStringList& firstLines)
{
    // The order matters: the replay takes the new session's first lines, and only then does the
    // application start, with the expected picture ready.
    sessions_.push_back(firstLines);
    auto expected = replay(what);
    ASSERT_FALSE(expected.isNull());
    startApp();
    // A failed assertion in startApp() returns only from there; an empty window_ is how it shows
    // here.
    if (!window_.isEmpty())
        expectWindowShows(what, expected, ignored);
}

void E2EFixture::startApp()
{
    QStringList arguments{"--device", "iphone-retina", "--data-dir", dataDir(), "--pictures-dir", picturesDir(),
                          "--content-server", contentServer_};
    app_ = &display_.startProgram(PINDREL_APP_PATH, arguments);
    window_ = display_.waitForWindow(app_->processId());
    ASSERT_FALSE(window_.isEmpty()) << "pindrel's window did not appear: " << app_->readAll().toStdString();
    ASSERT_EQ(display_.windowSize(window_), QSize(640, 960)) << "the phone's screen at a display scale of 1";
}

// The sessions stay, so steps made before the end are still replayed after the next launch.
void E2EFixture::quit()
{
    if (app_)
        testsupport::XvfbDisplay::endProcess(*app_);
    window_.clear();
}

qint64 E2EFixture::appId() const
{
    return app_ ? app_->processId() : 0;
}

// xdotool gets whole window pixels: 452 points become 904, and 160.25 points become 320.5, rounded
// to 321.
QString E2EFixture::pixels(float points) const
{
    return QString::number(std::lround(points * kScale));
}

void E2EFixture::pointerTo(float x, float y, QStringList& chain) const
{
    chain << "mousemove" << "--window" << window_ << pixels(x) << pixels(y);
}

void E2EFixture::tap(float x, float y)
{
    QStringList chain{"mousemove", "--window", window_, pixels(x), pixels(y), "click", "1"};
    display_.xdotool(chain);
    headless(QString("tap %1 %2").arg(number(x), number(y)));
}

void E2EFixture::doubleTap(float x, float y)
{
    display_.xdotool({"mousemove", "--window", window_, pixels(x), pixels(y), "click", "--repeat", "2",
                      "--delay", kDoubleClickDelayMs, "1"});
    headless(QString("double-tap %1 %2").arg(number(x), number(y)));
}

// The whole gesture is one xdotool chain, so its pace doesn't depend on starting a process for
// each move. From x 280 to 40, the first of the 12 steps lands on 260 points (pixel 520) and the
// last on exactly 40 (pixel 80).
void E2EFixture::drag(float fromX, float fromY, float toX, float toY, bool hold)
{
    QStringList chain{"mousemove", "--window", window_, pixels(fromX), pixels(fromY), "mousedown", "1"};
    for (int step = 1; step <= kDragSteps; ++step) {
        float part = float(step) / kDragSteps;
        chain << "sleep" << kDragStepSeconds;
        pointerTo(fromX + (toX - fromX) * part, fromY + (toY - fromY) * part, chain);
    }
    // Only the window gets the pause; the scenario line below is the same with or without hold.
    if (hold)
        chain << "sleep" << kHoldSeconds;
    chain << "mouseup" << "1";
    display_.xdotool(chain);
    headless(QString("drag %1 %2 %3 %4").arg(number(fromX), number(fromY), number(toX), number(toY)));
}

void E2EFixture::type(const QString& text)
{
    display_.xdotool({"type", "--delay", kKeyDelayMs, text});
    // The text runs to the end of its scenario line, so it must not contain a line break.
    headless("type " + text);
}

void E2EFixture::key(const QString& name, int times)
{
    auto symbol = kKeySymbols.find(name);
    ASSERT_NE(symbol, kKeySymbols.end()) << "no key named " << name.toStdString();
    QStringList chain{"key", "--delay", kKeyDelayMs};
    for (int i = 0; i < times; ++i) {
        chain << symbol->second;
        // One scenario line per press, while the window gets all the presses in a single chain
        // after the loop.
        headless("key " + name);
    }
    display_.xdotool(chain);
}

void E2EFixture::zoom(float x, float y, int notches)
{
    // Buttons 4 and 5 are the wheel's notches up and down.
    display_.xdotool({"mousemove", "--window", window_, pixels(x), pixels(y), "keydown", "ctrl", "click",
                      "--repeat", QString::number(std::abs(notches)), "--delay", kNotchDelayMs,
                      notches > 0 ? "4" : "5", "keyup", "ctrl"});
    // The sign stays in the scenario line, whereas xdotool gets a count and a button: 3 is three
    // clicks of button 4, -3 three of button 5.
    headless(QString("wheel %1 %2 %3").arg(number(x), number(y)).arg(notches));
}

void E2EFixture::choosePhotoInDialog(const QString& file)
{
    auto dialog = display_.waitForWindow(appId(), kDialogTitle);
    ASSERT_FALSE(dialog.isEmpty()) << "the photo library's file dialog did not open";
    // The dialog comes up with its name field focused: the keys go where a person's would.
    display_.xdotool({"windowfocus", "--sync", dialog});
    display_.xdotool({"type", "--delay", kKeyDelayMs, QFileInfo(file).fileName()});
    display_.xdotool({"key", "Return"});
    // The headless host is given the full path, the dialog only the bare name.
    headless("pick-photo " + file);
    ASSERT_TRUE(display_.waitForWindowGone(appId(), kDialogTitle)) << "the file dialog stayed after Return";
    // Nothing of the dialog stays behind (its name completion list would take the next click).
    EXPECT_EQ(display_.visibleWindows(appId()), QStringList{window_});
}

void E2EFixture::headless(const QString& line)
{
    ASSERT_FALSE(sessions_.empty()) << "launch first";
    sessions_.back() << line;
}

// Each call runs every session again from its first line, in order and on one shared pair of new
// folders, so that a later launch finds what the earlier ones left.
QImage E2EFixture::replay(const QString& what)
{
    // Only the last replay's folders are looked at: the ones before go.
    if (!lastReplay_.isEmpty())
        QDir(lastReplay_).removeRecursively();
    lastReplay_ = path(QString("replay-%1").arg(++replays_));
    QDir().mkpath(lastReplay_ + "/data");
    QDir().mkpath(lastReplay_ + "/pictures");
    auto screenshot = lastReplay_ + "/screen.png";
    auto environment = QProcessEnvironment::systemEnvironment();
    // Without a display and with the offscreen platform, the replay can't open a window beside the
    // one under test.
    environment.remove("DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert(home_);
    for (std::size_t session = 0; session < sessions_.size(); ++session) {
        auto lines = sessions_[session];
        // The line goes into a copy: sessions_ keeps only the steps, and later replays don't
        // repeat this screenshot.
        if (session + 1 == sessions_.size())
            lines << "screenshot " + screenshot;
        auto script = lastReplay_ + QString("/session-%1.scenario").arg(session + 1);
        writeText(script, lines.join('\n') + '\n');
        QProcess headlessRun;
        headlessRun.setProcessEnvironment(environment);
        headlessRun.setProcessChannelMode(QProcess::MergedChannels);
        headlessRun.start(PINDREL_APP_PATH, {"--headless", "--device", "iphone-retina", "--data-dir",
                                             lastReplay_ + "/data", "--pictures-dir", lastReplay_ + "/pictures",
                                             "--content-server", contentServer_, "--script", script});
        bool finished = headlessRun.waitForFinished(kHeadlessTimeoutMs);
        if (!finished)
            testsupport::XvfbDisplay::endProcess(headlessRun);
        if (!finished || headlessRun.exitStatus() != QProcess::NormalExit || headlessRun.exitCode() != 0) {
            ADD_FAILURE() << what.toStdString() << ": the headless replay of session " << session + 1
                          << " failed:\n" << headlessRun.readAll().toStdString();
            return {};
        }
    }
    QImage image(screenshot);
    EXPECT_FALSE(image.isNull()) << what.toStdString() << ": no headless screenshot";
    return image;
}

QImage E2EFixture::expectShown(const QString& what, const std::vector<QRect>& ignored)
{
    // Past the first difference the steps no longer mean what they say: the first one is the news.
    if (HasFailure())
        return {};
    auto expected = replay(what);
    if (expected.isNull())
        return {};
    return expectWindowShows(what, expected, ignored);
}

// Waits up to kShownTimeoutMs for the pixels to agree, since the window may still be animating;
// the picture is returned even when they never do.
QImage E2EFixture::expectWindowShows(const QString& what, const QImage& expected, const std::vector<QRect>& ignored)
{
    auto comparison = display_.waitForPixels(window_, expected, ignored, kShownTimeoutMs, kLevelsApart);
    if (comparison.differing != 0)
        keepForInspection(what, comparison.shown, expected);
    EXPECT_EQ(comparison.differing, 0) << what.toStdString() << ": the window differs from the headless host ("
                                       << QDir::tempPath().toStdString() << "/pindrel-e2e-failures keeps both)";
    return comparison.shown;
}

// The folder lies outside the test's own, so the pictures outlast it. Each run of other characters
// in the name becomes one dash: "the note's menu" gives "the-note-s-menu". The same checkpoint
// failing again overwrites its pair.
void E2EFixture::keepForInspection(const QString& what, const QImage& shown, const QImage& expected) const
{
    QString folder = QDir::tempPath() + "/pindrel-e2e-failures";
    QDir().mkpath(folder);
    QString name = QString(what).replace(QRegularExpression("[^A-Za-z0-9]+"), "-");
    QString stem = folder + "/" + currentTestName() + "-" + name;
    shown.save(stem + "-window.png");
    expected.save(stem + "-headless.png");
}

} // namespace e2e
