#pragma once

#include "tests/support/AppFixture.h"
#include "tests/support/XvfbDisplay.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace e2e {

// pindrel in a real window of a display of the test's own, driven by real input events, as a
// person uses it. Every step is written down as a headless scenario line as well, so that a
// checkpoint can replay the same steps in the headless host, on folders of its own, and ask the
// window to show exactly what the headless host shows. Points are the device's (a 320 x 480
// phone at twice the pixels, shown at a display scale of 1).
class E2EFixture : public ::testing::Test {
protected:
    static constexpr int kScale = 2;
    static constexpr int kShownTimeoutMs = 15000;

    // Places whose pixels depend on the moment, which the wall clock and the headless host's own
    // clock may see differently: the status bar's time, the lock screen's time and date, the
    // spinner.
    static const QRect kStatusBarTime;
    static const QRect kPreviewClock;
    static const QRect kSpinner;
    // How far apart a channel of the window may be from the headless host's: none, since a frame
    // that draws only what changed gives the pixels of a whole drawing.
    static constexpr int kLevelsApart = 0;

    void SetUp() override;

    // The files below a folder, by their paths inside it, in order.
    static QStringList filesBelow(const QString& folder);

    QString path(const QString& name) const;
    QString dataDir() const { return path("data"); }
    QString picturesDir() const { return path("pictures"); }
    // The Pictures folder's photo the tests choose (the same file for both hosts).
    QString photoPath() const { return picturesDir() + "/holiday.jpg"; }

    // The reference content server with the demo content on loopback; both hosts use it from now on.
    void startContentServer();
    // pindrel on the display over the test's folders, and its window; a launch starts a new
    // headless session too, which replays on the same headless folders as the ones before.
    void launch();
    // A launch on the test's folders that waits for the background workbench, as a person waits
    // before the first click (on a first launch, until the starter pictures are set up).
    void launchToTheWorkbench();
    // A launch whose first moments matter: the headless screenshot of them (after the session's
    // first headless lines) is taken before the application starts, so that the window is watched
    // from its first frame.
    void launchShowing(const QString& what, const std::vector<QRect>& ignored, const QStringList& firstLines = {});
    // The application ends as a phone ends it, with no warning.
    void quit();
    qint64 appId() const;

    void tap(float x, float y);
    void doubleTap(float x, float y);
    // A finger across the screen; with hold it stays still a moment before it lifts, so that
    // nothing flies on by the speed of the last move.
    void drag(float fromX, float fromY, float toX, float toY, bool hold = false);
    void type(const QString& text);
    // A key by its scenario name (backspace, return, ...).
    void key(const QString& name, int times = 1);
    // The wheel turned with Ctrl held: notches up spread two fingers about the point.
    void zoom(float x, float y, int notches);
    // The photo library's file dialog, a window of its own beside the device's, answered by typing
    // the name of a file of the Pictures folder and Return: a bare name finds the file only when
    // the dialog opened on that folder.
    void choosePhotoInDialog(const QString& file);
    // A line only the headless replay runs: its waits, which the window does in its own time.
    void headless(const QString& line);

    // The window shows, within kShownTimeoutMs, the headless host's screenshot after the same
    // steps (the ignored rectangles, in window pixels, aside); what it showed last.
    QImage expectShown(const QString& what, const std::vector<QRect>& ignored = {kStatusBarTime});
    // The headless replay's folder of the last checkpoint (its "data" and "pictures").
    const QString& lastReplay() const { return lastReplay_; }
    // The headless screenshot of the steps so far; null (and a failure) when the replay fails.
    QImage replay(const QString& what);

private:
    void startApp();
    QImage expectWindowShows(const QString& what, const QImage& expected, const std::vector<QRect>& ignored);
    QString pixels(float points) const;
    void pointerTo(float x, float y, QStringList& chain) const;
    void keepForInspection(const QString& what, const QImage& shown, const QImage& expected) const;

    // Declared first so that it goes last, once every program has ended.
    testsupport::TemporaryFolder folder_;
    testsupport::XvfbDisplay display_;
    QString window_;
    QProcessEnvironment home_; // the toolkit's own folders, inside the test's
    QProcess* app_ = nullptr;
    QString contentServer_ = "http://127.0.0.1:1"; // closed: no run reaches a real server
    std::vector<QStringList> sessions_;
    int replays_ = 0;
    QString lastReplay_;
};

} // namespace e2e
