// The application as a package installs it (the build installed into a folder with prefix /usr):
// the installed programs run from there and find their bundle, widgets module and demo content
// relative to themselves, and the desktop files pass the desktop's own validators.

#include "tests/support/AppFixture.h"
#include "tests/support/XvfbDisplay.h"

#include <httplib.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Five independent tests check the tree under kPrefix from outside, by reading its files or
// starting its programs as separate processes. Programs expected to end go through run(), which
// reduces them to a success flag and their output. The desktop application and the content server
// keep running, so their tests poll with a deadline for a sign of readiness, gather the evidence
// and then end the process. The validator and desktop tests skip themselves when a needed tool is
// absent.
const QString kPrefix = QStringLiteral(PACKAGING_INSTALL_ROOT "/usr");
const QString kAppId = QStringLiteral("app.pindrel.Pindrel");
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
constexpr int kProcessTimeoutMs = 60000;
constexpr int kStartTimeoutMs = 20000;

QString installed(const QString& path)
{
    return kPrefix + "/" + path;
}

// Searches the PATH, not kPrefix: it is for tools the tests borrow from the machine.
bool isInstalled(const char* program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

struct Finished {
    bool ok = false;
    QString output;
};

// Blocks until the program ends or the time-out passes. A program that cannot start, times out,
// crashes or exits with a code other than 0 gives ok == false, with whatever it had printed. The
// exit status is tested before the code because the code means nothing after a crash.
Finished run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    bool finished = process.waitForFinished(kProcessTimeoutMs);
    if (!finished)
        process.kill();
    return {finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            QString::fromLocal8Bit(process.readAll())};
}

// Gives the bytes unchanged, and an empty string for a file that cannot be opened, so callers must
// tell missing from empty themselves.
std::string fileText(const QString& path)
{
    std::ifstream file(path.toStdString(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The files a running process has mapped whose path contains part.
QStringList mappedFiles(qint64 pid, const QString& part)
{
    QStringList files;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        // The path is the last field of a maps line, so it runs from the first slash to the end;
        // anonymous mappings have no slash and drop out.
        auto slash = line.find('/');
        QString file = slash == std::string::npos ? QString() : QString::fromStdString(line.substr(slash));
        // A library is mapped in several segments, one line each, hence the check for duplicates.
        if (file.contains(part) && !files.contains(file))
            files << file;
    }
    return files;
}

} // namespace

TEST(InstalledPackage, DesktopEntryAndMetainfoPassTheirValidators)
{
    if (!isInstalled("desktop-file-validate") || !isInstalled("appstreamcli"))
        GTEST_SKIP() << "desktop-file-utils and appstream are needed (scripts/packages.sh test installs them)";
    QString desktop = installed("share/applications/" + kAppId + ".desktop");
    QString metainfo = installed("share/metainfo/" + kAppId + ".metainfo.xml");
    auto entry = run("desktop-file-validate", {desktop});
    // Any output fails the entry, so a mere warning counts even when the exit code is 0.
    EXPECT_TRUE(entry.ok && entry.output.isEmpty()) << entry.output.toStdString();
    auto component = run("appstreamcli", {"validate", "--no-net", metainfo});
    EXPECT_TRUE(component.ok) << component.output.toStdString();
    // The closing quote is part of the search: a version 1.2 is not satisfied by an entry for
    // 1.2.1.
    EXPECT_NE(fileText(metainfo).find("<release version=\"" PINDREL_VERSION "\""), std::string::npos)
        << "no release entry for " PINDREL_VERSION;
    // The newlines on both sides demand the whole line, so the icon name is exactly the one the
    // icon files carry.
    EXPECT_NE(fileText(desktop).find("\nIcon=" + kAppId.toStdString() + "\n"), std::string::npos);
}

TEST(InstalledPackage, IconsComeAtEveryThemeSizeWithRoundedCorners)
{
    for (int size : kIconSizes) {
        SCOPED_TRACE(size);
        QImage icon(installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId)));
        // A missing file loads as a null image of size 0 x 0; stopping here keeps the pixel reads
        // below within range.
        ASSERT_EQ(icon.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
        // Inside the inset, the rounded corner still lets the desktop through (mostly, at 16 px).
        EXPECT_LT(qAlpha(icon.pixel(size / 16, size / 16)), 64);
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
        // At 64 px the inset is 4, so this reads column 32, row 5, just inside the top edge.
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 16 + 1)), 255) << "the top edge is drawn";
    }
    QImage window(installed("share/pindrel/resources/AppIcon.png"));
    EXPECT_EQ(window.size(), QSize(256, 256));

    // The scalable icon draws the same picture (Qt SVG leaves out the corners' clip path).
    QSvgRenderer scalable(installed("share/icons/hicolor/scalable/apps/" + kAppId + ".svg"));
    ASSERT_TRUE(scalable.isValid());
    QImage drawn(64, 64, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, which would show through wherever the drawing is
    // transparent.
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        scalable.render(&painter);
    }
    QImage png(installed("share/icons/hicolor/64x64/apps/" + kAppId + ".png"));
    // All three points lie away from the corners, where the two pictures may differ.
    for (QPoint point : {QPoint(32, 32), QPoint(20, 48), QPoint(32, 8)}) {
        QRgb a = drawn.pixel(point), b = png.pixel(point);
        // The limit is on the sum of the channels: differences of 8, 8 and 8 pass, 9, 8 and 8 do
        // not.
        EXPECT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)), 24)
            << "at " << point.x() << "," << point.y();
    }
}

TEST(InstalledPackage, HeadlessFirstLaunchRunsOnTheInstalledBundle)
{
    testsupport::TemporaryFolder data, pictures;
    auto launch = run(installed("bin/pindrel"), {"--headless", "--device", "iphone", "--data-dir",
                                                 QString::fromStdString(data.path()), "--pictures-dir",
                                                 QString::fromStdString(pictures.path()), "--script",
                                                 PACKAGING_SCENARIO_DIR "/first-launch.scenario"});
    EXPECT_TRUE(launch.ok) << launch.output.toStdString();
}

// The module would also load from the build, so the process's own mappings tell which one it took.
TEST(InstalledPackage, DesktopRunLoadsTheInstalledWidgetsModule)
{
    if (!isInstalled("Xvfb"))
        GTEST_SKIP() << "Xvfb is needed (scripts/packages.sh test installs it)";
    testsupport::TemporaryFolder data, pictures;
    testsupport::XvfbDisplay display;
    ASSERT_TRUE(display.start()) << display.error().toStdString();

    // The clock starts before the program does, so the time spent starting counts against the wait
    // for the module.
    QDeadlineTimer deadline(kStartTimeoutMs);
    QProcess& app = display.startProgram(installed("bin/pindrel"), {"--data-dir", QString::fromStdString(data.path()),
                                                                    "--pictures-dir",
                                                                    QString::fromStdString(pictures.path())});
    ASSERT_TRUE(app.waitForStarted(kStartTimeoutMs));
    QStringList modules;
    while (modules.isEmpty() && !deadline.hasExpired() && app.state() == QProcess::Running) {
        // Serves as the pause between polls and lets QProcess notice an exit, as no event loop
        // runs here; it returns early if the program ends.
        app.waitForFinished(100);
        modules = mappedFiles(app.processId(), "libpindrel_desktop_widgets");
    }
    QString log = QString::fromLocal8Bit(app.readAll());
    testsupport::XvfbDisplay::endProcess(app);
    // Joining the list makes one comparison cover three failures: no module, one from elsewhere,
    // or a second copy beside the installed one.
    EXPECT_EQ(modules.join(", ").toStdString(),
              installed(PACKAGING_PRIVATE_LIBDIR "/libpindrel_desktop_widgets.so").toStdString())
        << log.toStdString();
    EXPECT_FALSE(log.contains("no file dialog")) << log.toStdString();
}

TEST(InstalledPackage, ContentServerServesTheInstalledDemoContentByDefault)
{
    testsupport::TemporaryFolder folder;
    QString portFile = QString::fromStdString(folder.path()) + "/port";
    QProcess server;
    server.start(installed("bin/pindrel-content-server"), {"--port", "0", "--port-file", portFile});
    QDeadlineTimer deadline(kStartTimeoutMs);
    // The port file's appearance is the signal that the server is up; a server that fails to start
    // or exits ends the wait early.
    while (!QFile::exists(portFile) && !deadline.hasExpired() && server.state() != QProcess::NotRunning)
        server.waitForFinished(50);
    // A missing file reads as an empty string, which atoi turns into 0, so the assertion below
    // catches it.
    int port = std::atoi(fileText(portFile).c_str());
    ASSERT_GT(port, 0) << server.readAllStandardError().toStdString();

    httplib::Client client("127.0.0.1", port);
    auto answer = client.Get("/pindrel/resources/iphone/night-sky.zip");
    // Ended before the assertions, since a failing ASSERT returns from the test at once.
    testsupport::XvfbDisplay::endProcess(server);
    QString said = QString::fromLocal8Bit(server.readAllStandardError());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    // The installed file must not be empty, or a missing one would match an empty answer.
    std::string package = fileText(installed("share/pindrel/demo-content/pindrel/resources/iphone/night-sky.zip"));
    EXPECT_TRUE(!package.empty() && answer->body == package)
        << answer->body.size() << " bytes served, " << package.size() << " installed";
    EXPECT_TRUE(said.contains("serving " + installed("share/pindrel/demo-content"))) << said.toStdString();
}
