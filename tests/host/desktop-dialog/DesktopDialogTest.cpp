// The desktop photo library's file dialog, with widgets on Qt's offscreen platform: where it
// opens, where it stands, that it goes as soon as the picker has its answer, leaving no window of
// its own behind, and that what Qt remembers of it stays out of the user's home folder.

#include "platform/base/Bundle.h"
#include "platform/base/StandardPaths.h"
#include "platform/host/desktop/DesktopPhotoLibrary.h"
#include "platform/host/desktop/DesktopWindow.h"
#include "platform/host/headless/EventSynthesizer.h"
#include "platform/host/headless/HeadlessSession.h"
#include "platform/media/ImagePickerController.h"
#include "platform/media/PhotoLibraryBackend.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/host/PickerPresenter.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDeadlineTimer>
#include <QDir>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The geometry is used twice: written into the offscreen platform's screen description and
// compared with where the dialog lands. The first placement test asserts that Qt took it over
// before relying on any position.
constexpr QRect kScreen(0, 0, 1920, 1080);
// Only a guard against a hang: the dialog lists its folder on a thread of its own.
constexpr int kListingTimeoutMs = 10000;

// The process's home folder, a temporary one: Qt takes its default settings path from it once.
const std::string& temporaryHome()
{
    // Made on the first call and kept until the process ends, so every test shares one home. Files
    // left there by an earlier test would therefore show up in the test that expects the folder
    // empty.
    static const testsupport::TemporaryFolder home;
    return home.path();
}

// One for the process, made before the session would make a plain QGuiApplication: offscreen, on
// a screen the size of a desktop's, so that there is room beside the device's window.
struct WidgetsApplication {
    // Runs once for each test, since the fixture holds one as a member, but only the first run
    // makes an application. That one is never deleted, because later tests go on using it.
    WidgetsApplication()
    {
        if (QCoreApplication::instance())
            return;
        // Both variables must be set before the QApplication exists. XDG_CONFIG_HOME is replaced
        // as well because a value inherited from the user's session would win over the one derived
        // from HOME.
        setenv("HOME", temporaryHome().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (temporaryHome() + "/.config").c_str(), 1);
        testsupport::TemporaryFolder folder;
        const std::string config = folder.path() + "/screens.json";
        testsupport::writeFile(config, "{\"screens\": [{\"name\": \"desktop\", \"x\": 0, \"y\": 0, \"width\": "
                                           + std::to_string(kScreen.width()) + ", \"height\": " + std::to_string(kScreen.height())
                                           + ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}");
        // Static, like the argument count and strings below: QApplication keeps references to them
        // for as long as it lives, which is longer than this constructor. The configuration file
        // is needed only while the platform plugin starts.
        static std::string platform = "offscreen:configfile=" + config;
        static int argc = 3;
        static char name[] = "desktop-dialog-test";
        static char option[] = "-platform";
        static char* argv[] = {name, option, platform.data(), nullptr};
        new QApplication(argc, argv);
    }
};

struct QuietDelegate : ui::ApplicationDelegate {
    bool didFinishLaunching(ui::Application&) override { return true; }
};

// Each test gets a fresh headless session, device window, photo library and presenter, while the
// QApplication is shared. Device time moves only through the synthesizer's wait; the Qt dialog is
// driven by direct calls and by events sent to its widgets.
class DesktopDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedBundle_ = base::Bundle::mainBundle().resourcePath();
        base::Bundle::mainBundle().setResourcePath(PINDREL_BUILD_BUNDLE_DIR);
        ui::Screen::setMainScreen(ui::Screen::phone());
        pictures_ = folder_.path() + "/Pictures";
        fs::create_directories(pictures_);
        base::StandardPaths::setPicturesDirectory(pictures_);
        // As the host sets it for --data-dir.
        configuration_ = folder_.path() + "/config";
        // Set before the photo library is made, so that nothing it or its dialog stores can go to
        // a folder chosen earlier.
        base::StandardPaths::setConfigurationDirectory(configuration_);
        photo_ = pictures_ + "/holiday.png";
        testsupport::writeFile(photo_, testsupport::pngBytes(30, 20, false));

        session_ = std::make_unique<host::HeadlessSession>();
        session_->launch(std::make_shared<QuietDelegate>());
        synthesizer_ = std::make_unique<host::EventSynthesizer>(session_->clock());
        desktop_ = std::make_unique<host::DesktopWindow>(ui::Screen::mainScreen());
        // The library keeps working against this window, so the window has to outlive it; TearDown
        // resets them in that order.
        library_ = std::make_shared<host::DesktopPhotoLibrary>(*desktop_);
        media::PhotoLibraryBackend::install(library_);
        window_ = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
        window_->setRootView(presenter_->view());
        window_->makeKeyAndVisible();
    }

    void TearDown() override
    {
        // The installed backend is withdrawn first, so that resetting library_ next drops the
        // fixture's share while the desktop window it was built on still exists. The synthesizer
        // likewise goes before the session whose clock it was given.
        media::PhotoLibraryBackend::install(nullptr);
        library_.reset();
        desktop_.reset();
        window_.reset();
        presenter_.reset();
        synthesizer_.reset();
        session_.reset();
        base::StandardPaths::setPicturesDirectory({});
        base::StandardPaths::setConfigurationDirectory({});
        base::Bundle::mainBundle().setResourcePath(savedBundle_);
    }

    // The wait of one second lets the presentation finish; the dialog is looked for only after it.
    // Tests that need another delegate call presentPicker themselves, so they can set it before
    // this wait.
    std::shared_ptr<media::ImagePickerController> present()
    {
        auto picker = presenter_->presentPicker();
        synthesizer_->wait(1);
        return picker;
    }

    // The dialog on screen; null for none.
    static QFileDialog* shownDialog()
    {
        // A closed dialog may still be among the top-level widgets, merely hidden, so visibility
        // decides and not existence.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    // The field a file name is typed into: the one that completes names.
    static QLineEdit* nameField(QFileDialog& dialog)
    {
        for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) {
            if (field->completer())
                return field;
        }
        return nullptr;
    }

    // Where a person's keys go: an open popup takes them before the focused field.
    static void press(QWidget& focused, Qt::Key key, const QString& text = {})
    {
        // The target is chosen once for both events, so the release follows the press to the same
        // widget even when the press closes the popup, as Return does in the completion test.
        QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : &focused;
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &up);
    }

    static void type(QWidget& focused, const QString& text)
    {
        // Qt's key codes for these characters equal their upper-case code points: "h" is sent as
        // Key_H with the text "h", and "." as Key_Period. The text is what the field inserts.
        for (const QChar character : text)
            press(focused, Qt::Key(character.toUpper().unicode()), character);
    }

    // Lets Qt's own events run (the folder listing's among them) until done() or the guard's time.
    static bool runQtEventsUntil(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(kListingTimeoutMs);
        // The condition is tested before the deadline, so one that is already true runs no events
        // and one that turns true in the last round still counts. Each round lets a nested event
        // loop run for about 20 ms.
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return true;
    }

    static bool listsAFile(QFileDialog& dialog)
    {
        // QFileSystemModel fills in the background, so the row count stays 0 until the folder has
        // been read. A dialog without such a model counts as not listing yet.
        const auto* listing = dialog.findChild<QFileSystemModel*>();
        return listing && listing->rowCount(listing->index(dialog.directory().absolutePath())) > 0;
    }

    // Both this and canonical() resolve symbolic links, so a temporary folder reached through a
    // link still compares equal.
    static QString folderOf(const QFileDialog& dialog) { return QDir(dialog.directory()).canonicalPath(); }
    static QString canonical(const std::string& path) { return QDir(QString::fromStdString(path)).canonicalPath(); }

    void tap(const std::string& text)
    {
        ui::View* view = synthesizer_->findVisibleView(text);
        // A failed assertion leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(view) << text;
        synthesizer_->tapView(*view);
        synthesizer_->wait(1);
    }

    void drop(const std::string& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        QDropEvent event(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The event is delivered before sendEvent returns, so the mime data may live on the stack
        // and the caller can check the outcome at once, without waiting.
        QCoreApplication::sendEvent(desktop_.get(), &event);
    }

    // Declared first because members are built in order: the application must exist before the
    // presenter below is made and before SetUp creates the session.
    WidgetsApplication application_;
    testsupport::TemporaryFolder folder_;
    std::string savedBundle_;
    std::string pictures_;
    std::string configuration_;
    std::string photo_;
    std::unique_ptr<host::HeadlessSession> session_;
    std::unique_ptr<host::EventSynthesizer> synthesizer_;
    std::unique_ptr<host::DesktopWindow> desktop_;
    std::shared_ptr<host::DesktopPhotoLibrary> library_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<hosttest::PickerPresenter> presenter_ = std::make_shared<hosttest::PickerPresenter>();
};

TEST_F(DesktopDialogTest, OpensInThePicturesFolderBesideTheWindow)
{
    ASSERT_EQ(desktop_->screen()->availableGeometry(), kScreen);
    struct Case {
        const char* what;
        QPoint window;
        bool onTheRight;
    };
    // In the second case the window starts at 1920 - 330 = 1590, which leaves too little room on
    // its right for the gap and a dialog, so the left side is expected.
    const Case cases[] = {
        {"room on the right", {100, 100}, true},
        {"the window at the screen's right edge", {kScreen.width() - 330, 60}, false},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        desktop_->setPosition(item.window);
        auto picker = present();
        QFileDialog* dialog = shownDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(folderOf(*dialog), canonical(pictures_));
        EXPECT_TRUE(dialog->testOption(QFileDialog::HideNameFilterDetails));
        EXPECT_EQ(dialog->nameFilters(), host::DesktopPhotoLibrary::pictureNameFilters());

        const QRect frame = dialog->frameGeometry();
        const QRect window = desktop_->frameGeometry();
        EXPECT_TRUE(kScreen.contains(frame));
        EXPECT_FALSE(frame.intersects(window)) << "never over the device's screen";
        EXPECT_EQ(frame.top(), window.top());
        // QRect::right() is the last column inside the rectangle, so one is added to reach the
        // first free one, then the gap of 16. A frame 330 wide at 100 has right() 429, and the
        // dialog would start at 446.
        if (item.onTheRight)
            EXPECT_EQ(frame.left(), window.right() + 1 + 16);
        else
            EXPECT_EQ(frame.right() + 1 + 16, window.left());
        // Ends this picker, so that the next case presents a new one with its own dialog.
        tap("Cancel");
    }
}

TEST_F(DesktopDialogTest, APicturesPathThatIsNoFolderOpensTheHomeFolder)
{
    testsupport::writeFile(folder_.path() + "/a file", "x");
    // One path does not exist and the other is a plain file: testing for existence alone would let
    // the second through. The expected home is the temporary one, as QDir::homePath() follows
    // HOME.
    for (const std::string& pictures : {folder_.path() + "/missing", folder_.path() + "/a file"}) {
        SCOPED_TRACE(pictures);
        base::StandardPaths::setPicturesDirectory(pictures);
        auto picker = present();
        QFileDialog* dialog = shownDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(folderOf(*dialog), QDir(QDir::homePath()).canonicalPath());
        EXPECT_FALSE(dialog->selectedFiles().contains(QString::fromStdString(pictures))) << "never taken for a file name";
        tap("Cancel");
        EXPECT_FALSE(shownDialog());
    }
}

TEST_F(DesktopDialogTest, ClosedItOpensAgainFromTheButtonInTheFolderItWasLeftIn)
{
    const std::string other = folder_.path() + "/Other";
    fs::create_directories(other);
    auto picker = present();
    QFileDialog* dialog = shownDialog();
    ASSERT_TRUE(dialog);
    // Stands for a person browsing to another folder. The dialog is then closed without an answer,
    // so the picker is still waiting when its button is tapped.
    dialog->setDirectory(QString::fromStdString(other));
    dialog->reject();
    EXPECT_FALSE(shownDialog());
    EXPECT_TRUE(picker->isAwaitingAnswer()) << "closing the dialog answers nothing";

    tap("Choose from Pictures...");
    // Looked up anew after each opening, as the earlier pointer need not be the dialog now on
    // screen.
    dialog = shownDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(folderOf(*dialog), canonical(other));

    // Gone in the meantime: the next dialog falls back to where a first one opens.
    dialog->reject();
    // Removes the folder only because it is empty, and while no dialog is showing it.
    fs::remove(other);
    tap("Choose from Pictures...");
    dialog = shownDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(folderOf(*dialog), canonical(pictures_));
}

TEST_F(DesktopDialogTest, ClosesAtOnceWhenThePickerIsAnswered)
{
    struct Case {
        const char* what;
        std::function<void(QFileDialog&)> answer;
        std::string heard;
    };
    // The three answers take different routes: through the dialog, through the device's window and
    // through the picker's own view. accept() is virtual, so the call through QDialog still runs
    // QFileDialog's version.
    const Case cases[] = {
        {"a picture chosen in the dialog",
         [this](QFileDialog& dialog) {
             dialog.selectFile(QString::fromStdString(photo_));
             // What its Open button does (QFileDialog keeps its override protected).
             static_cast<QDialog&>(dialog).accept();
         },
         "picked"},
        {"a picture dropped on the window", [this](QFileDialog&) { drop(photo_); }, "picked"},
        {"the picker's Cancel", [this](QFileDialog&) { tap("Cancel"); }, "cancelled"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        // One presenter serves all three cases, so an earlier answer would spoil the count of one
        // expected below.
        presenter_->heard.clear();
        present();
        QFileDialog* dialog = shownDialog();
        ASSERT_TRUE(dialog);
        item.answer(*dialog);
        // After a choice or a drop no device time has passed yet, so the dialog must have closed
        // within the answer itself. Cancel goes through tap(), which has already waited a second.
        EXPECT_FALSE(shownDialog()) << "before the picker has gone";
        ASSERT_EQ(presenter_->heard.size(), 1u);
        // Only the beginning is compared, so whatever the presenter adds after "picked" or
        // "cancelled" does not matter here.
        EXPECT_EQ(presenter_->heard.front().substr(0, item.heard.size()), item.heard);
        synthesizer_->wait(1);
        EXPECT_FALSE(presenter_->modalViewController());
    }
}

TEST_F(DesktopDialogTest, ANameTypedAndReturnedLeavesNoCompletionListOnScreen)
{
    present();
    QFileDialog* dialog = shownDialog();
    ASSERT_TRUE(dialog);
    QLineEdit* field = nameField(*dialog);
    ASSERT_TRUE(field);
    // Taken while the dialog is open, so that the same list can be checked again after the dialog
    // has closed.
    QAbstractItemView* completions = field->completer()->popup();
    // Names are completed from the folder's listing, once it is there.
    ASSERT_TRUE(runQtEventsUntil([&] { return listsAFile(*dialog); }));
    // Once the list opens, press() sends the remaining characters to it, and QCompleter passes
    // them on to the field.
    type(*field, "holiday.png");
    ASSERT_TRUE(completions->isVisible()) << "the name was offered for completion";
    EXPECT_EQ(QApplication::activePopupWidget(), completions);

    // The list is still the active popup, so it gets Return first; the one key has to choose the
    // file, close the dialog and close the list.
    press(*field, Qt::Key_Return);
    EXPECT_FALSE(shownDialog());
    ASSERT_EQ(presenter_->heard.size(), 1u);
    EXPECT_EQ(presenter_->heard.front().substr(0, 6), "picked");
    EXPECT_FALSE(completions->isVisible());
    EXPECT_FALSE(QApplication::activePopupWidget()) << "it would take the next click on the device's window";
}

TEST_F(DesktopDialogTest, WhatQtRemembersOfItGoesToTheConfigurationFolderNotHome)
{
    present();
    QFileDialog* dialog = shownDialog();
    ASSERT_TRUE(dialog);
    dialog->selectFile(QString::fromStdString(photo_));
    static_cast<QDialog*>(dialog)->accept();
    // The dialog writes its history as it goes, with the photo library.
    media::PhotoLibraryBackend::install(nullptr);
    // With the backend withdrawn just before, this gives up the fixture's share too, so the
    // settings are written before the folders are examined. TearDown's repeat of both steps then
    // finds nothing left to do.
    library_.reset();

    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(temporaryHome()))
        written.push_back(entry.path().string());
    // Compared with an empty list rather than tested for emptiness, so that a failure prints the
    // paths found.
    EXPECT_EQ(written, std::vector<std::string>{}) << "nothing in the user's home folder";
    EXPECT_TRUE(fs::exists(configuration_ + "/QtProject.conf"));
}

// Hears the answer and leaves the picker up (to ask something over it, say).
struct KeepingDelegate : media::ImagePickerControllerDelegate {
    void imagePickerControllerDidFinishPickingMediaWithInfo(media::ImagePickerController&,
                                                            const media::PickedMediaInfo&) override
    {
        ++answers;
    }
    void imagePickerControllerDidCancel(media::ImagePickerController&) override { ++answers; }
    int answers = 0;
};

TEST_F(DesktopDialogTest, ClosesWhenAnsweredThoughThePickerStaysUp)
{
    KeepingDelegate keeping;
    auto picker = presenter_->presentPicker();
    // Replaces the presenter as delegate before the wait, so the answer is counted here and
    // nothing dismisses the picker.
    picker->setDelegate(&keeping);
    synthesizer_->wait(1);
    ASSERT_TRUE(shownDialog());
    drop(photo_);
    EXPECT_EQ(keeping.answers, 1);
    EXPECT_FALSE(shownDialog());
    tap("Choose from Pictures...");
    // The picker is still up and its button can still be tapped, so what keeps the dialog away is
    // the answer already given, not a missing view.
    EXPECT_FALSE(shownDialog()) << "answered once: nothing more is asked";
    EXPECT_EQ(keeping.answers, 1);
}

TEST_F(DesktopDialogTest, APickerWithoutADelegateOpensNoDialog)
{
    auto picker = presenter_->presentPicker();
    picker->setDelegate(nullptr);
    synthesizer_->wait(1);
    EXPECT_FALSE(shownDialog());
    // No wait follows: the picker is already on screen, so gaining a delegate must open the dialog
    // at once.
    picker->setDelegate(presenter_.get());
    EXPECT_TRUE(shownDialog()) << "with a delegate it waits for an answer";
}

// dialogPosition works from rectangles alone, so these cases need no fixture, window or dialog.
TEST(DesktopDialogPlacementTest, StandsRightOfTheWindowOrLeftWhenTheRightHasNoRoom)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize dialog(600, 400);
    struct Case {
        const char* what;
        QRect window;
        QPoint expected;
    };
    // With a gap of 16, the first case gives 100 + 330 + 16 = 446. In the second, 1746 + 600
    // passes 1920, so the left side gives 1400 - 16 - 600 = 784. In the third neither side fits,
    // and 1920 - 600 = 1320 keeps the dialog on screen though it covers the window. Vertically the
    // dialog follows the window's top, held between 0 and 1080 - 400 = 680.
    const Case cases[] = {
        {"room on the right", {100, 50, 330, 500}, {446, 50}},
        {"the right full, the left free", {1400, 50, 330, 500}, {784, 50}},
        {"neither side free: kept on screen", {500, 50, 1000, 500}, {1320, 50}},
        {"low on the screen: raised to fit", {100, 900, 330, 500}, {446, 680}},
        {"above the screen's top", {100, -40, 330, 500}, {446, 0}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        EXPECT_EQ(host::DesktopPhotoLibrary::dialogPosition(item.window, dialog, screen), item.expected);
    }
    // This screen spans 1920 to 3200, so 1950 + 330 + 16 = 2296 leaves room for 600 more. Measured
    // against a screen starting at 0 and 1280 wide, the same place would seem to be outside.
    const QRect secondScreen(1920, 0, 1280, 1024);
    EXPECT_EQ(host::DesktopPhotoLibrary::dialogPosition({1950, 10, 330, 500}, dialog, secondScreen), QPoint(2296, 10))
        << "on the window's own screen";
}

} // namespace
