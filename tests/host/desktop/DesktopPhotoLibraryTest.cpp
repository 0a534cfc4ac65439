// The desktop photo library in-process, on Qt's offscreen platform: picture files dropped on the
// desktop window answer the picker that is open. (Without a QApplication no file dialog opens.)

#include "platform/host/desktop/DesktopPhotoLibrary.h"

#include "platform/host/desktop/DesktopWindow.h"
#include "platform/host/headless/EventSynthesizer.h"
#include "platform/host/headless/HeadlessSession.h"
#include "platform/host/FileDropTarget.h"
#include "platform/media/ImagePickerController.h"
#include "platform/media/PhotoLibraryBackend.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/host/FileOpeningDelegate.h"
#include "tests/host/PickerPresenter.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fixture for drops on the desktop window. A headless session runs an application whose delegate
// can be offered files, the desktop library is installed as the picker's backend, and a presenter
// in the key window opens the picker. Tests open it with present(), push a drag through
// dragAndDrop(), and read what presenter and application wrote in their heard lists.
class DesktopPhotoLibraryTest : public ::testing::Test {
protected:
    DesktopPhotoLibraryTest()
    {
        session_.launch(application_);
        media::PhotoLibraryBackend::install(library_);
        window_->setRootView(presenter_->view());
        window_->makeKeyAndVisible();
        // Both files are named .png, but only this one holds PNG bytes, so a refusal of notes_ has
        // to come from the file's content and not from its name.
        photo_ = folder_.path() + "/holiday.png";
        testsupport::writeFile(photo_, testsupport::pngBytes(30, 20, false));
        notes_ = folder_.path() + "/notes.png";
        testsupport::writeFile(notes_, "not a picture");
    }
    // The backend is installed through a static call and would outlast the test. The destructor's
    // body runs before any member goes, so it is taken out while library_ and desktop_ still
    // exist.
    ~DesktopPhotoLibraryTest() override { media::PhotoLibraryBackend::install(nullptr); }

    void present()
    {
        presenter_->presentPicker();
        synthesizer_.wait(1);
    }

    // Whether the window took the drag, and then the drop, of these URLs.
    struct Outcome {
        bool dragTaken = false;
        bool dropTaken = false;
    };
    // Sends the three events of a drag straight to the window, one after another, all sharing one
    // QMimeData. The drop is sent even when the drag was refused, so dropTaken is an answer of its
    // own and does not just follow dragTaken.
    Outcome dragAndDrop(const QList<QUrl>& urls, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction)
    {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(320, 480), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&desktop_, &enter);
        QDragMoveEvent move(QPoint(330, 490), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&desktop_, &move);
        QDropEvent drop(QPointF(330, 490), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&desktop_, &drop);
        // Entering and moving must agree, which is why the outcome reports the move alone.
        EXPECT_EQ(enter.isAccepted(), move.isAccepted());
        if (drop.isAccepted()) {
            EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << "never a move: the user's file stays";
        }
        return {move.isAccepted(), drop.isAccepted()};
    }

    static QUrl file(const std::string& path) { return QUrl::fromLocalFile(QString::fromStdString(path)); }
    // What the presenter writes for photo_: its path and the 30 by 20 pixels it was written with.
    std::string picked() const { return "picked " + photo_ + " 30x20"; }

    testsupport::TemporaryFolder folder_;
    host::HeadlessSession session_;
    std::shared_ptr<hosttest::FileOpeningDelegate> application_ = std::make_shared<hosttest::FileOpeningDelegate>();
    // Borrows the session's clock, so session_ has to be declared above it.
    host::EventSynthesizer synthesizer_{session_.clock()};
    std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
    std::shared_ptr<hosttest::PickerPresenter> presenter_ = std::make_shared<hosttest::PickerPresenter>();
    host::DesktopWindow desktop_{ui::Screen::doubleDensityPhone()};
    // Built on desktop_, so it is declared after it and the fixture's reference is released before
    // the window goes.
    std::shared_ptr<host::DesktopPhotoLibrary> library_ = std::make_shared<host::DesktopPhotoLibrary>(desktop_);
    std::string photo_;
    std::string notes_;
};

TEST_F(DesktopPhotoLibraryTest, APictureDroppedOnTheWindowAnswersTheOpenPicker)
{
    present();
    EXPECT_FALSE(library_->isDialogShown());
    // The remote picture and the text file come first on purpose: they must be passed over, not
    // make the window refuse the whole drag.
    const auto outcome = dragAndDrop({QUrl("https://example.com/a.png"), file(notes_), file(photo_)});
    EXPECT_TRUE(outcome.dragTaken);
    EXPECT_TRUE(outcome.dropTaken);
    // Checked before the clock moves on: the answer arrives during the drop itself, while the
    // picker's dismissal needs the wait below.
    EXPECT_EQ(presenter_->heard, std::vector<std::string>{picked()}) << "the first local picture of the drag";
    synthesizer_.wait(1);
    EXPECT_FALSE(presenter_->modalViewController());
}

TEST_F(DesktopPhotoLibraryTest, DropsAreRefusedWithoutAPickerOrAPicture)
{
    struct Case {
        const char* what;
        QList<QUrl> urls;
        Qt::DropActions actions;
        bool pickerShown;
    };
    // The case without a picker has to come first, because the picker opened for the second case
    // stays up for the others. The last case drops a good picture, refused only because the drag
    // does not offer a copy.
    const Case cases[] = {
        {"no picker is open", {file(photo_)}, Qt::CopyAction, false},
        {"a file that is no picture", {file(notes_)}, Qt::CopyAction, true},
        {"a missing file", {file(folder_.path() + "/gone.png")}, Qt::CopyAction, true},
        {"a remote picture", {QUrl("https://example.com/a.png")}, Qt::CopyAction, true},
        {"a drag that can only move", {file(photo_)}, Qt::MoveAction, true},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        if (item.pickerShown && !presenter_->modalViewController())
            present();
        const auto outcome = dragAndDrop(item.urls, item.actions);
        EXPECT_FALSE(outcome.dragTaken);
        EXPECT_FALSE(outcome.dropTaken);
    }
    // Nobody would hear the answer: the picker takes none.
    auto picker = std::static_pointer_cast<media::ImagePickerController>(presenter_->modalViewController());
    // The same drop with a copy on offer would be taken while a delegate listens.
    picker->setDelegate(nullptr);
    EXPECT_FALSE(dragAndDrop({file(photo_)}).dropTaken);
    EXPECT_TRUE(presenter_->heard.empty());
}

// Counts how often each file is looked at.
struct CountingDropTarget : host::FileDropTarget {
    bool acceptsDrops() const override { return true; }
    bool acceptsDroppedFile(const std::string& path) const override
    {
        ++looks[path];
        // The length test comes first: for a shorter path size() - 4 would wrap round and
        // compare() would throw.
        return path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    }
    void fileDropped(const std::string& path) override { dropped.push_back(path); }
    // Mutable because the window asks through a const method.
    mutable std::map<std::string, int> looks;
    std::vector<std::string> dropped;
};

TEST_F(DesktopPhotoLibraryTest, EachFileOfADragIsLookedAtOnceFromEnteringToTheDrop)
{
    CountingDropTarget target;
    // The window now points at a local of this test, so the library is put back below before that
    // local goes.
    desktop_.setFileDropTarget(&target);
    const auto outcome = dragAndDrop({file(notes_ + ".txt"), file(photo_)});
    const auto again = dragAndDrop({file(photo_)});
    desktop_.setFileDropTarget(library_.get());
    EXPECT_TRUE(outcome.dropTaken);
    EXPECT_TRUE(again.dropTaken);
    // Enter, move and drop make three events but one look. The second drag looks at the photo
    // afresh, hence 2 for it and 1 for the refused file.
    EXPECT_EQ(target.looks, (std::map<std::string, int>{{notes_ + ".txt", 1}, {photo_, 2}})) << "once a drag";
    EXPECT_EQ(target.dropped, (std::vector<std::string>{photo_, photo_}));
}

TEST_F(DesktopPhotoLibraryTest, ThePickerGoneTheWindowTakesNoMoreDrops)
{
    present();
    EXPECT_TRUE(dragAndDrop({file(photo_)}).dropTaken);
    // No time has passed since the first drop, so the picker is still on screen but already has
    // its answer.
    EXPECT_FALSE(dragAndDrop({file(photo_)}).dropTaken) << "answered: it waits to be dismissed";
    synthesizer_.wait(1);
    media::PhotoLibraryBackend::install(nullptr);
    // Uninstalled first, then released by the fixture, while desktop_ lives on without a drop
    // target.
    library_.reset();
    present();
    EXPECT_FALSE(dragAndDrop({file(photo_)}).dropTaken) << "the library let go of the window";
    EXPECT_EQ(presenter_->heard.size(), 1u);
}

TEST_F(DesktopPhotoLibraryTest, WithoutAWaitingPickerTheApplicationIsOfferedTheFile)
{
    application_->opens = true;
    const auto outcome = dragAndDrop({QUrl("https://example.com/a.png"), file(notes_), file(photo_)});
    EXPECT_TRUE(outcome.dragTaken);
    EXPECT_TRUE(outcome.dropTaken);
    EXPECT_EQ(application_->heard, (std::vector<std::string>{"can " + notes_, "open " + notes_}))
        << "asked once while held over the window, told once let go; the first local file it takes";

    // The picker keeps first call on a picture; what it does not take is the application's.
    present();
    application_->heard.clear();
    // With a picker open the application is not even asked about a picture, so its list stays
    // empty.
    EXPECT_TRUE(dragAndDrop({file(photo_)}).dropTaken);
    EXPECT_TRUE(application_->heard.empty());
    EXPECT_EQ(presenter_->heard, std::vector<std::string>{picked()});
    synthesizer_.wait(1);
    present();
    // The picker turns the text file down and stays open, and the application gets the same drop.
    EXPECT_TRUE(dragAndDrop({file(notes_)}).dropTaken);
    EXPECT_EQ(application_->heard, (std::vector<std::string>{"can " + notes_, "open " + notes_}));
    EXPECT_EQ(presenter_->heard.size(), 1u);

    // Declined, held over the window or at the drop.
    application_->opens = false;
    application_->heard.clear();
    EXPECT_FALSE(dragAndDrop({file(notes_)}).dragTaken);
    // A single "can": the refusal given while the file was held over the window also stands for
    // the drop, which asks nothing again.
    EXPECT_EQ(application_->heard, (std::vector<std::string>{"can " + notes_}));
}

TEST(DesktopPhotoLibraryFilterTest, OffersThePictureFormatsThisSystemReadsInEitherCase)
{
    const QStringList filters = host::DesktopPhotoLibrary::pictureNameFilters();
    ASSERT_EQ(filters.size(), 1);
    // Takes the patterns out of the brackets: "Pictures (*.png *.PNG)" would give "*.png" and
    // "*.PNG".
    const QStringList patterns = filters.first().section('(', 1).chopped(1).split(' ');
    for (const char* pattern : {"*.png", "*.PNG", "*.jpg", "*.JPG", "*.jpeg", "*.gif", "*.bmp"})
        EXPECT_TRUE(patterns.contains(pattern)) << pattern;
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    // These depend on the image plugins installed, so the filter must agree with QImageReader
    // either way, and upper case with lower case.
    for (const char* extension : {"webp", "heic", "tif", "tiff"}) {
        const bool offered = patterns.contains(QString("*.") + extension);
        EXPECT_EQ(offered, readable.contains(extension)) << extension;
        EXPECT_EQ(patterns.contains(QString("*.") + QString(extension).toUpper()), offered) << extension;
    }
}

} // namespace
