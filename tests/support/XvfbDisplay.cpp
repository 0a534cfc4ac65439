/*
 * Runs a private X server, the programs started on it, and the short-lived command-line tools that
 * query or photograph their windows. start() has to succeed first, because it learns the display
 * number that environment() hands to each process launched afterwards. Started programs are kept
 * in programs_ until the destructor ends them, while a tool is a local process that lives for one
 * call. Windows and pixels are waited for by asking the tools again until a deadline passes.
 */
#include "tests/support/XvfbDisplay.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>

namespace testsupport {

namespace {

constexpr int kEndTimeoutMs = 3000;
constexpr int kPollIntervalMs = 50;

bool isInstalled(const char* program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// Channels are judged one by one and the bound is strict: with tolerance 2, reds of 100 and 102
// match, 100 and 103 do not. Alpha is not looked at.
bool isApart(QRgb first, QRgb second, int tolerance)
{
    return std::abs(qRed(first) - qRed(second)) > tolerance || std::abs(qGreen(first) - qGreen(second)) > tolerance
        || std::abs(qBlue(first) - qBlue(second)) > tolerance;
}

bool isIgnored(int x, int y, const std::vector<QRect>& ignored)
{
    for (const auto& rect : ignored) {
        // QRect counts whole pixels, so a rectangle at 0,0 of size 10x10 covers x and y from 0 to
        // 9.
        if (rect.contains(x, y))
            return true;
    }
    return false;
}

} // namespace

XvfbDisplay::XvfbDisplay() = default;

XvfbDisplay::~XvfbDisplay()
{
    // Newest first, and the server after them all: X clients lose their connection when the server
    // goes, so ending it earlier would break programs still running.
    for (auto program = programs_.rbegin(); program != programs_.rend(); ++program)
        endProcess(**program);
    if (server_)
        endProcess(*server_);
}

QString XvfbDisplay::missingTools()
{
    QStringList missing;
    for (const char* program : {"Xvfb", "xdotool", "import"}) {
        if (!isInstalled(program))
            missing << program;
    }
    return missing.join(", ");
}

// Xvfb picks a free display itself and names it once it takes clients.
bool XvfbDisplay::start()
{
    server_ = std::make_unique<QProcess>();
    // Descriptor 1 is Xvfb's standard output, which QProcess pipes to readLine() below.
    server_->start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    QDeadlineTimer deadline(kToolTimeoutMs);
    // Waits for a complete line, since a partial read could turn display 12 into 1. The short
    // slices let the loop notice an early exit or the deadline.
    while (!server_->canReadLine() && !deadline.hasExpired() && server_->state() != QProcess::NotRunning)
        server_->waitForReadyRead(100);
    auto number = QString::fromLatin1(server_->readLine()).trimmed();
    if (number.isEmpty()) {
        error_ = "Xvfb did not start: " + QString::fromLocal8Bit(server_->readAllStandardError());
        return false;
    }
    name_ = ":" + number;
    return true;
}

QProcessEnvironment XvfbDisplay::environment() const
{
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", name_);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    // Inserted last, so a value set by the test wins over the system's and even over the two set
    // above.
    environment.insert(extra_);
    return environment;
}

void XvfbDisplay::setEnvironmentValue(const QString& name, const QString& value)
{
    extra_.insert(name, value);
}

QProcess& XvfbDisplay::startProgram(const QString& program, const QStringList& arguments)
{
    // Each process has its own heap allocation, so the returned reference stays valid when
    // programs_ grows.
    auto& process = *programs_.emplace_back(std::make_unique<QProcess>());
    process.setProcessEnvironment(environment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForStarted(kToolTimeoutMs)) << program.toStdString() << " did not start";
    return process;
}

void XvfbDisplay::endProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // Each wait is bounded, so a program that ignores the request costs at most about six seconds.
    if (!process.waitForFinished(kEndTimeoutMs)) {
        process.kill();
        process.waitForFinished(kEndTimeoutMs);
    }
}

QString XvfbDisplay::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    bool finished = process.waitForFinished(kToolTimeoutMs);
    if (!finished) {
        process.kill();
        process.waitForFinished(kEndTimeoutMs);
    }
    // The exit code means something only after a normal exit, so both are checked. The expectation
    // does not stop the test, and whatever was printed is still returned.
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << " " << arguments.join(' ').toStdString() << ": "
        << process.readAllStandardError().toStdString();
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

QStringList XvfbDisplay::visibleWindows(qint64 pid)
{
    // xdotool search answers 1 when nothing matches, which is no failure here.
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)});
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        process.waitForFinished(kEndTimeoutMs);
        return {};
    }
    // One window id per line; skipping empty parts makes blank output an empty list instead of a
    // list with one empty id.
    return QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QString XvfbDisplay::windowName(const QString& window)
{
    return xdotool({"getwindowname", window});
}

QSize XvfbDisplay::windowSize(const QString& window)
{
    // "Geometry: 800x600" gives QSize(800, 600); without a match the default QSize is invalid, not
    // 0x0.
    auto match = QRegularExpression("Geometry: (\\d+)x(\\d+)").match(xdotool({"getwindowgeometry", window}));
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

QString XvfbDisplay::waitForWindow(qint64 pid, const QString& title, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The look comes before the deadline check, so even a timeout of 0 asks once.
    do {
        for (const auto& window : visibleWindows(pid)) {
            if (title.isEmpty() || windowName(window).contains(title))
                return window;
        }
        QThread::msleep(kPollIntervalMs);
    } while (!deadline.hasExpired());
    return {};
}

bool XvfbDisplay::waitForWindowGone(qint64 pid, const QString& title, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        bool shown = false;
        for (const auto& window : visibleWindows(pid))
            shown = shown || windowName(window).contains(title);
        if (!shown)
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kPollIntervalMs);
    }
}

QImage XvfbDisplay::grab(const QString& window)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start("import", {"-window", window, "png:-"});
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        process.waitForFinished(kEndTimeoutMs);
        return {};
    }
    return QImage::fromData(process.readAllStandardOutput(), "PNG");
}

long XvfbDisplay::differingPixels(const QImage& first, const QImage& second, const std::vector<QRect>& ignored,
                                  int tolerance)
{
    // A failed grab is a null image of size 0x0, so against an 800x600 picture it counts 480000
    // pixels and cannot pass for a match. The cast to long comes before the multiplication to keep
    // it from overflowing int.
    if (first.isNull() || first.size() != second.size())
        return long(std::max(first.width(), second.width())) * std::max(first.height(), second.height());
    // The scan lines are read as QRgb below, which needs a format of 32 bits per pixel.
    auto a = first.convertToFormat(QImage::Format_RGB32);
    auto b = second.convertToFormat(QImage::Format_RGB32);
    long count = 0;
    for (int y = 0; y < a.height(); ++y) {
        auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            count += isApart(rowA[x], rowB[x], tolerance) && !isIgnored(x, y, ignored);
    }
    return count;
}

XvfbDisplay::Comparison XvfbDisplay::waitForPixels(const QString& window, const QImage& expected,
                                                   const std::vector<QRect>& ignored, int timeoutMs, int tolerance)
{
    Comparison comparison;
    QDeadlineTimer deadline(timeoutMs);
    do {
        comparison.shown = grab(window);
        // No pause is needed here, since every grab runs a whole process. The result holds the
        // last grab even on time-out, so callers must check that differing is 0.
        comparison.differing = differingPixels(comparison.shown, expected, ignored, tolerance);
    } while (comparison.differing != 0 && !deadline.hasExpired());
    return comparison;
}

} // namespace testsupport
