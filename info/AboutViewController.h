#pragma once

#include "platform/net/HttpRequestDelegate.h"
#include "platform/services/MailComposeViewControllerDelegate.h"
#include "platform/ui/controllers/TableViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace net {
class HttpRequest;
}
namespace ui {
class View;
}

// The About screen: who made the application and which version runs, a recommendation and a
// feedback mail, and the maker's other applications as banners that open their store pages. The
// banners come from the ads archive of the content server and stay in the ads folder, so each
// opening shows the ones already there at once and the new ones once the archive has arrived.
// Made once and kept by the main screen.
class AboutViewController : public ui::TableViewController,
                            public net::HttpRequestDelegate,
                            public services::MailComposeViewControllerDelegate {
public:
    enum Section { kCopyrightSection = 0, kMailSection = 1, kEmptySection = 2, kMoreAppsSection = 3 };
    // The view a row shows of its own; taken off a cell before it is used again.
    static constexpr int kRowContentTag = -101;
    static constexpr ui::Size kPopoverSize{320, 320};
    static constexpr ui::Size kBannerSize{250, 50};
    static constexpr float kIconCornerSize = 10;

    explicit AboutViewController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
    ~AboutViewController() override;

    const std::vector<std::string>& ads() const { return ads_; }
    void setAds(std::vector<std::string> ads) { ads_ = std::move(ads); }
    // The size the screen asks for when shown in a popover.
    ui::Size contentSizeForViewInPopover() const { return kPopoverSize; }

    int numberOfSectionsInTableView(ui::TableView&) override { return 4; }
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::optional<float> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // The icon, the name, the stored version and the copyright line; the caller owns it.
    std::shared_ptr<ui::View> createCopyRightView() const;
    // Each field only when given.
    void writeMailWithSubject(const std::optional<std::string>& subject, const std::optional<std::string>& body,
                              const std::optional<std::vector<std::string>>& recipients);
    void didFinishWithResult(services::MailComposeViewController& controller, services::MailComposeResult result,
                             const std::string& error) override;

    // Fetches the ads archive; the banners it brings are added when it arrives. While an earlier
    // fetch is still running, that one brings them.
    void downloadADs();
    void requestFinished(net::HttpRequest& request) override;
    void requestFailed(net::HttpRequest& request) override;
    // The banners in the ads folder, in the order of its listing.
    void getAllADs();
    void reloadTable();
    void done();
    // Escape is Done.
    bool handleKey(ui::Key key) override;

    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const override;

private:
    void recommend();
    void sendFeedback();
    void openStorePageOfBanner(int row);
    void showMailFailureAlert();
    static std::string archivePath();

    std::vector<std::string> ads_;
    // The ads requests that may still be running: they name this screen as their delegate.
    std::vector<std::weak_ptr<net::HttpRequest>> adsRequests_;
};
