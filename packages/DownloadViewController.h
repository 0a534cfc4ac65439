#pragma once

#include "packages/Package.h"
#include "platform/net/HttpRequestDelegate.h"
#include "platform/ui/controllers/TableViewController.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace net {
class HttpRequest;
class RequestQueue;
} // namespace net
namespace ui {
class Control;
class ProgressView;
} // namespace ui
class DownloadViewControllerDelegate;

// The download screen: the packages the content server offers, one row each, with a download
// button for an available one, a progress bar while it downloads and a check mark once installed.
// It fetches the list, downloads packages on its own queue and installs them through the
// catalogues. Made once and kept: downloads go on, and the delegate hears of each installation,
// while the screen is not shown.
class DownloadViewController : public ui::TableViewController, public net::HttpRequestDelegate {
public:
    // The time-outs mean this long without progress.
    static constexpr double kListTimeOutSeconds = 60;
    static constexpr double kPackageTimeOutSeconds = 180;
    // A downloaded file smaller than this is no package (an error page, a cut transfer).
    static constexpr std::uint64_t kMinPackageBytes = 10240;

    explicit DownloadViewController(ui::TableViewStyle style = ui::TableViewStyle::Plain);
    ~DownloadViewController() override;

    void viewDidLoad() override;

    int numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;

    // The package list: a new request on each call (one still running goes on).
    void updateZipFilelists();
    void requestFinished(net::HttpRequest& request) override;
    void requestFailed(net::HttpRequest& request) override;

    // The download button of a row (its tag is the row number).
    void download(ui::Control& button);
    void downloadComplete(net::HttpRequest& request);
    void downloadFailed(net::HttpRequest& request);
    // Hand every file of the folder to one catalogue.
    void saveBackgrounds(const std::string& path);
    void saveFrames(const std::string& path);
    void saveDecorations(const std::string& path);

    void reloadTable();
    // Closes the screen; the stored progress bars go once no download is queued or running.
    void dismiss();
    // Escape is Done.
    bool handleKey(ui::Key key) override;

    // Unset until the first list has been taken.
    const std::optional<std::vector<std::shared_ptr<Package>>>& packages() const { return packages_; }
    void setPackages(std::optional<std::vector<std::shared_ptr<Package>>> packages) { packages_ = std::move(packages); }
    DownloadViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(DownloadViewControllerDelegate* delegate) { delegate_ = delegate; }

private:
    void takeFreshList(std::vector<std::shared_ptr<Package>> fresh);
    // The records of a fresh list are new: a package still downloading shows as such again, with
    // its bar under its new row number.
    void showRunningDownloadsInFreshRows();
    bool isRunningBar(const std::shared_ptr<ui::ProgressView>& bar) const;
    void forgetListRequest(const net::HttpRequest& request);
    std::shared_ptr<Package> packageAtRow(int row) const;
    std::shared_ptr<ui::View> downloadButtonForRow(int row);
    void startDownload(const std::shared_ptr<Package>& package, const std::shared_ptr<ui::ProgressView>& bar);
    static std::shared_ptr<Package> packageOf(const net::HttpRequest& request);
    // Back to available after a download that brought no package.
    void downloadEnded(Package& package, const char* logLine);
    void installUnpacked(Package& package, const std::string& unpackFolder);
    // The request names the record of the list shown when it started; a list taken since shows the
    // package in a record of its own.
    void setStatusOfRecordsNamed(Package& package, int status);
    static std::string archivePathFor(const Package& package);
    // Nothing for a name without a part before its first ".".
    static std::optional<std::string> unpackFolderFor(const Package& package);
    static void removeDownloadedFiles(const Package& package);

    std::optional<std::vector<std::shared_ptr<Package>>> packages_;
    std::shared_ptr<net::RequestQueue> networkQueue;
    // By the row number as decimal text; kept after the row is drawn again, so that a downloading
    // row shows its bar again.
    std::map<std::string, std::shared_ptr<ui::ProgressView>> progressIndicatorDic;
    DownloadViewControllerDelegate* delegate_ = nullptr;
    // The list requests that may still be running (the client keeps them alive): they name this
    // screen as their delegate.
    std::vector<std::weak_ptr<net::HttpRequest>> listRequests_;
    // The bars of the downloads running, by file name. One name is never downloaded twice at once,
    // since both would write the same temporary file.
    std::map<std::string, std::shared_ptr<ui::ProgressView>> runningBars_;
};
