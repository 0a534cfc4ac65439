/*
 * Takes a package from the server's list to an installed one. A fetched list becomes the table's
 * rows, a row's button queues a download, and a finished archive is checked, unpacked, handed to a
 * catalogue by its type and recorded as installed. List replies arrive through the delegate
 * methods, package downloads through the queue's two handlers. The file name identifies a package
 * throughout, because a longer list may replace the records while a download still holds its old
 * one. A running download's bar sits in two maps: by name to refuse a second start, and by row
 * number for drawing.
 */
#include "packages/DownloadViewController.h"

#include "catalogue/BackgroundsService.h"
#include "catalogue/DecorationService.h"
#include "catalogue/ScreenFrameService.h"
#include "common/CommonUtils.h"
#include "core/ContentServerURLs.h"
#include "packages/DownloadViewControllerDelegate.h"
#include "packages/PackageArchiveUnpacker.h"
#include "packages/PackageFileName.h"
#include "packages/PackageListMerge.h"
#include "packages/PackageService.h"
#include "platform/base/FileManager.h"
#include "platform/base/Log.h"
#include "platform/base/Path.h"
#include "platform/media/Image.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/RequestQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/tables/TableViewCell.h"

#include <algorithm>
#include <any>
#include <set>

using base::FileManager;
using base::Path;

namespace {

constexpr const char* kCellIdentifier = "Cell";
// startDownload stores the record under this key as a std::shared_ptr<Package>, and packageOf
// reads it back. Both must use that exact type, or the cast finds nothing and the finished
// download is ignored.
constexpr const char* kPackageKey = "Package";
constexpr ui::Rect kDownloadButtonFrame{{0, 0}, {80, 30}};
constexpr ui::Rect kProgressBarFrame{{0, 0}, {120, 10}};

// Every entry of the folder, in listing order, whatever its name: the catalogue decides.
std::vector<std::string> pathsInFolder(const std::string& path)
{
    std::vector<std::string> paths;
    for (const auto& name : FileManager::contentsOfDirectory(path))
        paths.push_back(Path::join(path, name));
    return paths;
}

} // namespace

DownloadViewController::DownloadViewController(ui::TableViewStyle style)
    : ui::TableViewController(style), networkQueue(std::make_shared<net::RequestQueue>())
{
    setTitle(CommonUtils::localized("download.loading"));
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
        CommonUtils::localized("done"), ui::BarButtonItemStyle::Bordered, [this](ui::BarButtonItem&) { dismiss(); }));
    networkQueue->setShowAccurateProgress(true);
    // Both handlers capture this screen and serve package downloads only. List requests bypass the
    // queue and report to requestFinished and requestFailed.
    networkQueue->setRequestDidFinish([this](net::HttpRequest& request) { downloadComplete(request); });
    networkQueue->setRequestDidFail([this](net::HttpRequest& request) { downloadFailed(request); });
}

// A list request still alive holds this screen as its delegate, so it is cut off before the screen
// goes. Those already gone fail to lock and are skipped.
DownloadViewController::~DownloadViewController()
{
    for (const auto& weak : listRequests_) {
        if (auto request = weak.lock())
            request->clearDelegatesAndCancel();
    }
}

void DownloadViewController::viewDidLoad()
{
    tableView().setAllowsSelection(false);
}

int DownloadViewController::numberOfRowsInSection(ui::TableView&, int)
{
    return packages_ ? static_cast<int>(packages_->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> DownloadViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 const ui::IndexPath& indexPath)
{
    // A reused cell still carries another row's content, so the texts, the font and normally the
    // accessory are set again on each call.
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, kCellIdentifier);
    auto package = packageAtRow(indexPath.row);
    if (!package)
        return cell;
    cell->textLabel()->setText(package->filename());
    cell->textLabel()->setFont(ui::Font::boldSystemFontOfSize(15));
    cell->detailTextLabel()->setText(package->description() + " (" + package->filesize() + ")");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // The status alone chooses the accessory. Anything other than available or downloading gets
    // the check mark, including the 0 a Package starts with.
    if (package->status() == Package::kAvailable) {
        cell->setAccessoryView(downloadButtonForRow(indexPath.row));
    } else if (package->status() == Package::kDownloading) {
        // Without a stored bar the row keeps whatever accessory it has.
        auto stored = progressIndicatorDic.find(std::to_string(indexPath.row));
        if (stored != progressIndicatorDic.end())
            cell->setAccessoryView(stored->second);
    } else {
        auto check = std::make_shared<ui::ImageView>();
        check->setImage(media::Image::named("check_green.png"));
        check->sizeToFit();
        cell->setAccessoryView(std::move(check));
    }
    return cell;
}

std::shared_ptr<ui::View> DownloadViewController::downloadButtonForRow(int row)
{
    auto button = std::make_shared<ui::Button>(kDownloadButtonFrame);
    button->setBackgroundImage(media::Image::named("download_btn.png"));
    button->setTitle(CommonUtils::localized("download.title"));
    button->setTitleFont(ui::Font::boldSystemFontOfSize(13));
    // The tag is the only link from the button back to its package: download() looks the row up in
    // whatever list is current when the button is pressed.
    button->setTag(row);
    button->addTarget(this, [this](ui::Control& control) { download(control); }, ui::ControlEventTouchUpInside);
    return button;
}

// ---- The package list.

void DownloadViewController::updateZipFilelists()
{
    auto request = net::HttpRequest::requestWithURL(ContentServerURLs::packageListURL());
    request->setTimeOutSeconds(kListTimeOutSeconds);
    request->setDelegate(this);
    // Drops requests that went away without reporting here, so repeated calls do not pile up dead
    // entries.
    std::erase_if(listRequests_, [](const auto& weak) { return weak.expired(); });
    // Listed before it starts, so the destructor can reach it at any moment of its run.
    listRequests_.push_back(request);
    request->startAsynchronous();
}

void DownloadViewController::requestFinished(net::HttpRequest& request)
{
    forgetListRequest(request);
    // A reply that is no JSON array becomes an empty list here. It counts as the first list if
    // none was taken yet, and otherwise changes nothing, being no longer than the one shown.
    takeFreshList(PackageListMerge::freshList(request.responseString(),
                                              PackageService::sharedPackageService().allSavedPackages()));
}

// Only logs: the rows and the title stay as they were, and no new request is started.
void DownloadViewController::requestFailed(net::HttpRequest& request)
{
    forgetListRequest(request);
    if (const auto& error = request.error())
        base::Log::line("Error " + error->description() + ", " + error->userInfoDescription());
}

void DownloadViewController::forgetListRequest(const net::HttpRequest& request)
{
    std::erase_if(listRequests_, [&request](const auto& weak) {
        auto held = weak.lock();
        return !held || held.get() == &request;
    });
}

// The first list is taken at any length, even empty; later ones only when strictly longer. With 5
// rows shown, a fresh list of 5 is dropped even if its names differ, while one of 6 replaces all
// the records.
void DownloadViewController::takeFreshList(std::vector<std::shared_ptr<Package>> fresh)
{
    // A list no longer than the one shown keeps the rows as they are, running downloads included.
    if (packages_ && packages_->size() >= fresh.size())
        return;
    packages_ = std::move(fresh);
    // Has to come before the reload, because drawing a row reads both its status and the bar
    // stored under its number.
    showRunningDownloadsInFreshRows();
    reloadTable();
}

// Moves the bars from old row numbers to new ones. If a package downloading in row 2 is in row 4
// of the fresh list, key "2" is erased and key "4" gets the same bar. A package no longer listed
// loses its row entry but keeps downloading, as runningBars_ still holds it.
void DownloadViewController::showRunningDownloadsInFreshRows()
{
    // The rows of the old list are gone; bars of downloads that have ended stay where they were.
    std::erase_if(progressIndicatorDic, [this](const auto& stored) { return isRunningBar(stored.second); });
    std::set<std::string> shownNames;
    for (std::size_t row = 0; row < packages_->size(); ++row) {
        Package& package = *(*packages_)[row];
        // A second row of the same name keeps the status it came with. If that is available it
        // shows a button, but download() refuses it while the name is in runningBars_.
        auto running = runningBars_.find(package.filename());
        // A name listed twice shows its bar in its first row only: a view has one place.
        if (running == runningBars_.end() || !shownNames.insert(package.filename()).second)
            continue;
        package.setStatus(Package::kDownloading);
        progressIndicatorDic[std::to_string(row)] = running->second;
    }
}

// Compares the bar objects themselves, since the keys of progressIndicatorDic are row numbers and
// say nothing about which download a bar belongs to.
bool DownloadViewController::isRunningBar(const std::shared_ptr<ui::ProgressView>& bar) const
{
    return std::any_of(runningBars_.begin(), runningBars_.end(),
                       [&bar](const auto& running) { return running.second == bar; });
}

// The row may come from the tag of a button drawn for an earlier list, and setPackages can shorten
// or unset the list, so any row outside it gives null.
std::shared_ptr<Package> DownloadViewController::packageAtRow(int row) const
{
    if (!packages_ || row < 0 || row >= static_cast<int>(packages_->size()))
        return nullptr;
    return (*packages_)[static_cast<std::size_t>(row)];
}

// ---- Downloading.

void DownloadViewController::download(ui::Control& button)
{
    int row = button.tag();
    // The name will become a path in the temporary folder. freshList leaves unusable names out,
    // but setPackages takes records as they are, so the name is tested here too.
    auto package = packageAtRow(row);
    // A button drawn before the list was replaced may name a package that is downloading already.
    if (!package || !PackageFileName::isPackageName(package->filename())
        || runningBars_.count(package->filename()) > 0)
        return;
    // May be null when the table has no cell for the row. The bar is then seen once the row is
    // drawn, from progressIndicatorDic.
    auto cell = isViewLoaded() ? tableView().cellForRowAtIndexPath({0, row}) : nullptr;
    auto bar = std::make_shared<ui::ProgressView>();
    bar->setFrame(kProgressBarFrame);
    package->setStatus(Package::kDownloading);
    startDownload(package, bar);
    if (cell)
        cell->setAccessoryView(bar);
    // Replaces any bar an earlier, ended download left under this row number, so a redraw does not
    // bring back the old one.
    progressIndicatorDic[std::to_string(row)] = bar;
}

void DownloadViewController::startDownload(const std::shared_ptr<Package>& package,
                                           const std::shared_ptr<ui::ProgressView>& bar)
{
    std::string screenClass = CommonUtils::isDoubleDensityDisplay() ? "iphone_retina" : "iphone";
    auto request = net::HttpRequest::requestWithURL(ContentServerURLs::packageFileURL(screenClass, package->filename()));
    std::string destination = archivePathFor(*package);
    // downloadComplete judges whatever file lies at this path, so a leftover of an earlier attempt
    // must not be there to pass for the new download.
    if (FileManager::fileExists(destination))
        FileManager::removeItem(destination);
    request->setDownloadDestinationPath(destination);
    // The bar may go with its row before the download ends.
    std::weak_ptr<ui::ProgressView> weakBar = bar;
    request->setDownloadProgressHandler([weakBar](float progress) {
        if (auto shown = weakBar.lock())
            shown->setProgress(progress);
    });
    // The shared pointer keeps the record alive for the handlers even if takeFreshList replaces
    // the list in the meantime.
    request->setUserInfo({{kPackageKey, package}});
    request->setTimeOutSeconds(kPackageTimeOutSeconds);
    // Registered before the queue gets the request, since the handlers erase this entry when the
    // download ends. While it stands, the name cannot be started again.
    runningBars_[package->filename()] = bar;
    networkQueue->addOperation(std::move(request));
    networkQueue->go();
}

std::shared_ptr<Package> DownloadViewController::packageOf(const net::HttpRequest& request)
{
    auto found = request.userInfo().find(kPackageKey);
    if (found == request.userInfo().end())
        return nullptr;
    // The pointer form of any_cast gives null for a value of another type instead of throwing.
    const auto* package = std::any_cast<std::shared_ptr<Package>>(&found->second);
    return package ? *package : nullptr;
}

void DownloadViewController::downloadFailed(net::HttpRequest& request)
{
    auto package = packageOf(request);
    if (!package)
        return;
    // Frees the name, so the button that returns with the available status can start the download
    // again. The old bar may remain in progressIndicatorDic, where an available row does not look.
    runningBars_.erase(package->filename());
    downloadEnded(*package, "Download failure");
}

void DownloadViewController::downloadEnded(Package& package, const char* logLine)
{
    base::Log::line(logLine);
    setStatusOfRecordsNamed(package, Package::kAvailable);
    reloadTable();
}

void DownloadViewController::setStatusOfRecordsNamed(Package& package, int status)
{
    package.setStatus(status);
    // The download's own record has its status by now, so it is right even when no list is set or
    // the list no longer holds it.
    if (!packages_)
        return;
    for (const auto& shown : *packages_) {
        // Matching by name reaches the newer record of the same package and also each duplicate
        // row.
        if (shown->filename() == package.filename())
            shown->setStatus(status);
    }
}

// ---- Installing.

void DownloadViewController::downloadComplete(net::HttpRequest& request)
{
    auto package = packageOf(request);
    if (!package)
        return;
    // Done before any check, so that every outcome below leaves the name free for another
    // download.
    runningBars_.erase(package->filename());
    auto unpackFolder = unpackFolderFor(*package);
    if (!unpackFolder) {
        // Such a name is never downloaded; its files, whatever they are, are left alone.
        downloadEnded(*package, "File is corrupted!");
        return;
    }
    const std::string& archive = request.downloadDestinationPath();
    // What an installation cut short left there is no part of this package.
    FileManager::removeItem(*unpackFolder);
    // The result is tested only after the file checks, so a missing or undersized file is logged
    // as such whatever became of the folder.
    bool folderMade = FileManager::createDirectory(*unpackFolder, true);
    if (!FileManager::fileExists(archive)) {
        downloadEnded(*package, "file doesn't exist!");
        return;
    }
    // 10239 bytes are refused and 10240 go on to unpacking. When the size cannot be told, the
    // unpacker decides.
    auto size = FileManager::fileSize(archive);
    if (size && *size < kMinPackageBytes) {
        downloadEnded(*package, "File is corrupted!");
        return;
    }
    // Without its folder nothing of the package could be unpacked: it must not count as installed.
    if (!folderMade
        || PackageArchiveUnpacker::unpack(archive, *unpackFolder) == PackageArchiveUnpacker::Outcome::Corrupted) {
        // Downloading again fetches the archive anew; what was unpacked of it is of no use.
        removeDownloadedFiles(*package);
        downloadEnded(*package, "File is corrupted!");
        return;
    }
    // The order matters: the catalogue needs the unpacked files, so they are removed only
    // afterwards. The package is saved after the hand-over, so if the program ends in between, no
    // saved row marks it installed and the next list offers it again.
    installUnpacked(*package, *unpackFolder);
    setStatusOfRecordsNamed(*package, Package::kInstalled);
    PackageService::sharedPackageService().savePackage(*package);
    removeDownloadedFiles(*package);
    reloadTable();
    // Told last, when the files are handed over, the package is saved and the table is reloaded.
    if (delegate_)
        delegate_->didFinishDownload();
}

void DownloadViewController::installUnpacked(Package& package, const std::string& unpackFolder)
{
    switch (package.type()) {
    case Package::kBackgrounds:
        saveBackgrounds(unpackFolder);
        break;
    case Package::kScreenFrames:
        saveFrames(unpackFolder);
        break;
    case Package::kDecorations:
        saveDecorations(unpackFolder);
        break;
    default:
        // Carried and recorded, but its files go nowhere.
        break;
    }
}

void DownloadViewController::saveBackgrounds(const std::string& path)
{
    // The catalogue receives paths, not contents, and downloadComplete deletes the folder soon
    // after. Whatever is to be kept must be taken during this call; the same holds for frames and
    // decorations.
    BackgroundsService::sharedBackgroundsService().saveBackgroundFiles(pathsInFolder(path));
}

void DownloadViewController::saveFrames(const std::string& path)
{
    ScreenFrameService::sharedFramesService().saveFrameFiles(pathsInFolder(path));
}

void DownloadViewController::saveDecorations(const std::string& path)
{
    DecorationService::sharedDecorationService().saveDecorationFiles(pathsInFolder(path));
}

// startDownload and removeDownloadedFiles both rely on this path, so the name must map to the same
// place each time.
std::string DownloadViewController::archivePathFor(const Package& package)
{
    return Path::join(CommonUtils::getTmpPath(), package.filename());
}

std::optional<std::string> DownloadViewController::unpackFolderFor(const Package& package)
{
    // Without a stem the folder would be the temporary folder itself.
    auto stem = CommonUtils::filenameWithoutExt(package.filename());
    if (!stem || stem->empty())
        return std::nullopt;
    // "frames.zip" unpacks into "frames" beside its archive, while ".zip" has no stem and gives
    // nothing.
    return Path::join(CommonUtils::getTmpPath(), *stem);
}

void DownloadViewController::removeDownloadedFiles(const Package& package)
{
    // A name without an unpack folder still has its archive removed below.
    if (auto unpackFolder = unpackFolderFor(package))
        FileManager::removeItem(*unpackFolder);
    FileManager::removeItem(archivePathFor(package));
}

// ---- The screen.

void DownloadViewController::reloadTable()
{
    // Replaces the loading title set by the constructor, even when there is no table to reload
    // yet.
    setTitle(CommonUtils::localized("download.title"));
    // A table not made yet loads its rows when it is first laid out.
    if (isViewLoaded())
        tableView().reloadData();
}

bool DownloadViewController::handleKey(ui::Key key)
{
    if (key != ui::Key::Escape)
        return false;
    dismiss();
    return true;
}

void DownloadViewController::dismiss()
{
    dismissModalViewControllerAnimated(true);
    // While a download is queued or running the bars must stay, or its row would have none to show
    // when the screen opens again. runningBars_ is left alone, as each download removes its own
    // entry.
    if (networkQueue->operationCount() == 0)
        progressIndicatorDic.clear();
}
