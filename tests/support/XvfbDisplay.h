#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace testsupport {

// An X display of a test's own (Xvfb) and the desktop tools that drive and look at it: xdotool for
// real input events, ImageMagick's import for a window's pixels. Every program started through it
// ends with it, the display last, whatever the test's assertions did.
class XvfbDisplay {
public:
    static constexpr int kToolTimeoutMs = 10000;

    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // The programs the display needs that are not installed ("Xvfb, import"); empty when all are.
    static QString missingTools();

    // False with the reason in error() when Xvfb does not come up.
    bool start();
    const QString& name() const { return name_; }
    const QString& error() const { return error_; }
    // The system's environment with DISPLAY naming this display, Qt on X11, and what was set here.
    QProcessEnvironment environment() const;
    // A variable for every program started from now on (folders of the test's own, say).
    void setEnvironmentValue(const QString& name, const QString& value);

    // Starts a program on this display (its output merged); it ends with the display unless
    // ended before.
    QProcess& startProgram(const QString& program, const QStringList& arguments);
    // Terminates the process, kills it when it does not go in time, and waits for its end.
    static void endProcess(QProcess& process);

    // Runs a tool on this display to its end; its standard output, trimmed. A tool that fails or
    // does not finish fails the current test.
    QString run(const QString& program, const QStringList& arguments);
    QString xdotool(const QStringList& arguments) { return run("xdotool", arguments); }

    // The mapped windows of a process; none while it has not shown one.
    QStringList visibleWindows(qint64 pid);
    QString windowName(const QString& window);
    QSize windowSize(const QString& window);
    // The first mapped window of the process whose title contains title (any title when empty),
    // polled until timeoutMs passes; empty when none came.
    QString waitForWindow(qint64 pid, const QString& title = {}, int timeoutMs = kToolTimeoutMs);
    // Polls until no mapped window of the process has a title containing title.
    bool waitForWindowGone(qint64 pid, const QString& title, int timeoutMs = kToolTimeoutMs);

    // The window's pixels now; null when it cannot be read.
    QImage grab(const QString& window);

    // Pixels of two pictures made opaque that differ, outside the ignored rectangles, by more
    // than tolerance levels in a channel; every pixel when the sizes differ.
    static long differingPixels(const QImage& first, const QImage& second, const std::vector<QRect>& ignored = {},
                                int tolerance = 0);

    struct Comparison {
        QImage shown;        // the last grab
        long differing = -1; // its differing pixels (-1: nothing grabbed)
    };
    // Grabs the window until it shows expected (outside ignored) or timeoutMs passes: animations
    // settle and frames arrive in their own time.
    Comparison waitForPixels(const QString& window, const QImage& expected, const std::vector<QRect>& ignored,
                             int timeoutMs, int tolerance = 0);

private:
    QString name_;
    QString error_;
    QProcessEnvironment extra_;
    std::unique_ptr<QProcess> server_;
    std::vector<std::unique_ptr<QProcess>> programs_;
};

} // namespace testsupport
