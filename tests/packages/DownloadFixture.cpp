/*
 * Drives the download screen against a local content server, with a window, a run loop and a
 * virtual clock of the fixture's own. Tests first place archives and the package list in the
 * served folder, then have the screen ask for the list and tap the accessories of its rows.
 * Animations move only when the virtual clock is advanced, while network answers arrive in real
 * time and are awaited with runUntil or settle. Set-up replaces process-wide state such as the
 * clock, the settings and the run loop, and tear-down has to put all of it back.
 */
#include "tests/packages/DownloadFixture.h"

#include "common/CommonUtils.h"
#include "core/AppSettings.h"
#include "core/DBManager.h"
#include "platform/base/BackgroundActivity.h"
#include "platform/base/Clock.h"
#include "platform/base/FileManager.h"
#include "platform/base/LaunchSettings.h"
#include "platform/base/RunLoop.h"
#include "platform/base/VirtualClock.h"
#include "platform/media/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/ModalTransition.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/tables/TableViewCell.h"
#include "tests/support/TestPictures.h"

#include <QBuffer>
#include <QImage>

#include <chrono>
#include <filesystem>
#include <random>

namespace packagestest {

namespace fs = std::filesystem;
using base::FileManager;

namespace {

// The server folders, one per screen class, that packages are served from.
constexpr const char* kScreenClasses[] = {"iphone", "iphone_retina"};
// One frame beyond the flip's length, so that its last step is certain to have been drawn.
constexpr double kFrame = 1.0 / 60;

// Puts a backslash before quotes and backslashes and leaves all else as it is, so a"b becomes
// "a\"b". Control characters such as line breaks are not escaped; keep them out of names and
// descriptions.
std::string jsonString(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

void DownloadFixture::SetUp()
{
    AppFixture::SetUp();
    // Run loop and application are shared by the whole process, so anything an earlier test left
    // in them is cleared before the new clock is installed.
    base::RunLoop::main().reset();
    ui::Application::shared().reset();
    clock_ = std::make_shared<base::VirtualClock>(1000);
    base::Clock::setCurrent(clock_);
    linkInterfacePictures();
    media::Image::purgeNamedImages();
    // The folders for backgrounds and frames have thumbnails beneath them; the one for decorations
    // does not.
    for (const auto& folder : {CommonUtils::backgroundResPath(), CommonUtils::frameResPath()})
        FileManager::createDirectory(folder + "/thumbnails", true);
    FileManager::createDirectory(CommonUtils::decorationResPath(), true);
    ASSERT_TRUE(DBManager::getInstance().openDB());

    FileManager::createDirectory(resourcesFolder(), true);
    server_ = std::make_unique<contentserver::ContentServer>(content_.path());
    ASSERT_TRUE(server_->start());
    // The address exists only after the start, and the settings read it on the reload that
    // follows.
    base::LaunchSettings::setContentServerURL(server_->baseURL());
    AppSettings::reload();
    log_ = std::make_unique<testsupport::LogCapture>();

    window_ = std::make_shared<ui::Window>(ui::Rect{{0, 0}, {320, 480}});
    window_->makeKeyAndVisible();
    home_ = std::make_shared<ui::ViewController>();
    window_->setRootView(home_->view());
    screen_ = std::make_shared<DownloadViewController>();
    // The fixture is itself the screen's delegate, so it has to outlive the screen; tear-down
    // releases the screen first.
    screen_->setDelegate(this);
    navigation_ = std::make_shared<ui::NavigationController>(screen_);
    navigation_->setModalTransitionStyle(ui::ModalTransitionStyle::FlipHorizontal);
    present();
}

void DownloadFixture::TearDown()
{
    // A flip still running is finished before the controllers and the window it works on are
    // released.
    ui::ModalTransition::finishRunning();
    navigation_.reset();
    screen_.reset();
    home_.reset();
    window_.reset();
    log_.reset();
    server_.reset();
    base::RunLoop::main().reset();
    ui::Application::shared().reset();
    // The virtual clock is taken out after the screens, the run loop and the application are done
    // with it.
    base::Clock::setCurrent(nullptr);
    base::LaunchSettings::setContentServerURL(std::nullopt);
    AppSettings::reload();
    AppFixture::TearDown();
}

std::string DownloadFixture::resourcesFolder() const
{
    return content_.path() + "/pindrel/resources";
}

// An empty screen class writes the same bytes for every class; a named one writes only to its own
// folder, which lets a test serve different archives to different devices.
void DownloadFixture::writeArchiveBytes(const std::string& filename, const std::string& bytes,
                                        const std::string& screenClass)
{
    for (const char* folder : kScreenClasses) {
        if (!screenClass.empty() && screenClass != folder)
            continue;
        FileManager::createDirectory(resourcesFolder() + "/" + folder, true);
        testsupport::writeFile(resourcesFolder() + "/" + folder + "/" + filename, bytes);
    }
}

void DownloadFixture::writeList(const std::vector<Listed>& packages)
{
    std::string json = "[";
    for (const auto& package : packages) {
        // The size comes from the iphone copy of the archive, in units of 1000 bytes, and counts
        // as 0 when there is no such file. Archives therefore have to be written before the list.
        auto bytes = FileManager::fileSize(resourcesFolder() + "/iphone/" + package.filename).value_or(0);
        // More than the opening bracket means that a package is already there, so a comma is due.
        if (json.size() > 1)
            json += ", ";
        json += "{\"filename\": " + jsonString(package.filename) + ", \"size\": \"" + std::to_string(bytes / 1000) +
            " KB\", \"description\": " + jsonString(package.description) + ", \"type\": " +
            std::to_string(package.type) + "}";
    }
    writeListBody(json + "]");
}

// Takes the body as it stands, so a test can also serve a list that is no valid JSON. The file
// carries the name of the script the screen asks for, and its content is the answer.
void DownloadFixture::writeListBody(const std::string& body)
{
    testsupport::writeFile(resourcesFolder() + "/get_res_lists.php", body);
}

void DownloadFixture::offer(const Listed& package, const std::vector<std::string>& pictures)
{
    testsupport::ZipBuilder archive;
    for (const auto& name : pictures)
        archive.add(name, picture(name));
    std::string bytes = archive.bytes();
    // An archive without pictures may be small on purpose, so the lower limit is checked only when
    // there are some.
    if (!pictures.empty()) {
        EXPECT_GE(bytes.size(), DownloadViewController::kMinPackageBytes) << "too small to be taken for a package";
    }
    // The archive goes first because writeList reads its size from the disk. The list is then
    // rewritten with every package offered so far, so several calls add up.
    writeArchiveBytes(package.filename, bytes);
    listed_.push_back(package);
    writeList(listed_);
}

std::string DownloadFixture::packagePath(const std::string& filename, const std::string& screenClass)
{
    return "pindrel/resources/" + screenClass + "/" + filename;
}

// Makes a picture of random pixels, which hardly compress, so that a few of them bring an archive
// above the least package size. The seed comes from the name: the same name and size give the same
// pixels again within a run, and other names give others.
std::string picture(const std::string& name, int width, int height)
{
    bool png = name.size() >= 4 && name.compare(name.size() - 4, 4, ".png") == 0;
    QImage image(width, height, png ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    std::mt19937 noise(static_cast<unsigned>(std::hash<std::string>()(name)));
    for (int y = 0; y < height; ++y) {
        // In a PNG the left half gets alpha 0 and the right half is opaque: at width 100, columns
        // 0 to 49 are clear. A JPEG has no transparency and is opaque throughout.
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (noise() & 0x00ffffffu) | (png && x < width / 2 ? 0u : 0xff000000u));
    }
    if (!png)
        return testsupport::jpegBytesOf(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

void DownloadFixture::openList()
{
    askForList();
    screen_->tableView().layoutIfNeeded();
}

void DownloadFixture::askForList()
{
    // Downloads held up by the server keep running meanwhile: wait for the list request alone.
    int busyBefore = base::BackgroundActivity::busyCount();
    screen_->updateZipFilelists();
    // The count has to come back to what it was before the request, not to zero, or a download
    // held up by the server would keep this waiting until it times out.
    EXPECT_TRUE(runUntil([&] { return base::BackgroundActivity::busyCount() <= busyBefore; }));
    settle(0);
}

void DownloadFixture::settle(double seconds)
{
    base::RunLoop::main().settle(seconds);
}

bool DownloadFixture::runUntil(const std::function<bool()>& condition, double seconds)
{
    // The limit is real time, because the server answers in real time whatever the virtual clock
    // shows.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        base::RunLoop::main().settle(0.02);
    }
    return true;
}

void DownloadFixture::advance(double seconds)
{
    base::RunLoop::main().advance(*clock_, seconds, /*settleTimeoutSeconds*/ 0.2);
}

// Lays the table out first, so the cell belongs to the current list. The pointer is not owned; ask
// again after the list has changed.
ui::TableViewCell* DownloadFixture::cellAt(int row)
{
    screen_->tableView().layoutIfNeeded();
    return screen_->tableView().cellForRowAtIndexPath({0, row}).get();
}

// Null when there is no cell or the cell has no accessory; tapAt turns that into a test failure.
ui::View* DownloadFixture::accessoryAt(int row)
{
    auto* cell = cellAt(row);
    return cell ? cell->accessoryView().get() : nullptr;
}

void DownloadFixture::tapAccessory(int row)
{
    window_->layoutIfNeeded();
    tapAt(accessoryAt(row));
}

void DownloadFixture::tapAccessoriesAtOnce(const std::vector<int>& rows)
{
    // All the points are taken before the first touch, since a tap may change the accessories and
    // the rows.
    window_->layoutIfNeeded();
    std::vector<ui::Point> middles;
    for (int row : rows) {
        ui::View* accessory = accessoryAt(row);
        ASSERT_NE(accessory, nullptr) << row;
        ui::Rect frame = accessory->convertRectTo(accessory->bounds(), nullptr);
        middles.push_back({frame.midX(), frame.midY()});
    }
    // The run loop does not run between these touches and the clock stands still, so the later
    // taps land before any work queued by the earlier ones has been done.
    for (ui::Point middle : middles) {
        window_->sendTouches({{1, ui::TouchPhase::Began, middle}}, clock_->now());
        window_->sendTouches({{1, ui::TouchPhase::Ended, middle}}, clock_->now());
    }
}

void DownloadFixture::tapAt(const ui::View* view)
{
    ASSERT_NE(view, nullptr);
    // Converted to window coordinates, which sendTouches expects.
    ui::Rect frame = view->convertRectTo(view->bounds(), nullptr);
    ui::Point middle{frame.midX(), frame.midY()};
    window_->sendTouches({{1, ui::TouchPhase::Began, middle}}, clock_->now());
    // The finger stays down for 0.05 seconds of virtual time, so the touch has a length, unlike in
    // tapAccessoriesAtOnce.
    base::RunLoop::main().advance(*clock_, 0.05, 0);
    window_->sendTouches({{1, ui::TouchPhase::Ended, middle}}, clock_->now());
}

void DownloadFixture::present()
{
    home_->presentModalViewController(navigation_, true);
    // Advances just past the flip without waiting for transfers, so a test can look at the screen
    // while a download is under way.
    base::RunLoop::main().advance(*clock_, ui::ModalTransition::kFlipDuration + kFrame, 0);
    window_->layoutIfNeeded();
}

// Dismisses the screen but keeps it alive in screen_, so downloads can go on and reopenScreen can
// show the same object again.
void DownloadFixture::closeScreen()
{
    screen_->dismiss();
    base::RunLoop::main().advance(*clock_, ui::ModalTransition::kFlipDuration + kFrame, 0);
}

bool DownloadFixture::destroyScreen()
{
    closeScreen();
    // A weak pointer taken before the fixture lets go tells whether anything else still holds the
    // screen: true means that it is gone. Afterwards screen_ and navigation_ are null, so the
    // helpers that use them cannot be called.
    std::weak_ptr<DownloadViewController> gone = screen_;
    navigation_.reset();
    screen_.reset();
    return gone.expired();
}

void DownloadFixture::reopenScreen()
{
    // The list is fetched before the screen is shown.
    askForList();
    present();
}

std::vector<std::string> DownloadFixture::temporaryFolderNames() const
{
    return FileManager::contentsOfDirectory(CommonUtils::getTmpPath());
}

std::vector<std::string> DownloadFixture::requestsFor(const std::string& suffix) const
{
    std::vector<std::string> matching;
    // Each request is copied, so the server's log stays as it is.
    for (std::string request : server_->requestLog()) {
        auto space = request.find(' ');
        if (space == std::string::npos)
            continue;
        auto pathStart = request.find_first_not_of('/', space + 1);
        // Takes out the slashes after the method and keeps the method: in "GET //pindrel/a.zip"
        // the blank is at 3 and the path starts at 6, so two characters go and "GET pindrel/a.zip"
        // remains. A path of slashes alone leaves just the method and the blank.
        request.erase(space + 1, pathStart == std::string::npos ? std::string::npos : pathStart - space - 1);
        if (request.size() >= suffix.size() && request.compare(request.size() - suffix.size(), suffix.size(), suffix) == 0)
            matching.push_back(request);
    }
    return matching;
}

} // namespace packagestest
