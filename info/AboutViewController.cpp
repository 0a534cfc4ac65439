/*
 * Fills a four-section table from fixed rows and from `ads_`, the list of banner file paths, and
 * turns row taps into mails or store links. A download runs from `downloadADs` to
 * `requestFinished`, which installs the archive, rereads the folder into `ads_` and reloads the
 * table, in that order. Row counts, banner pictures and links are all looked up in `ads_` by row,
 * so the table has to be reloaded after the list changes. Requests and mail composers call back
 * into this object as their delegate.
 */
#include "info/AboutViewController.h"

#include "common/CommonUtils.h"
#include "core/AppPreference.h"
#include "core/AppSettings.h"
#include "core/ContentServerURLs.h"
#include "core/Upgrade.h"
#include "info/AboutMail.h"
#include "info/AdsInstallation.h"
#include "info/RoundedCornerImage.h"
#include "info/StoreLinks.h"
#include "platform/base/FileManager.h"
#include "platform/base/Log.h"
#include "platform/base/Path.h"
#include "platform/media/Image.h"
#include "platform/net/HttpRequest.h"
#include "platform/services/MailComposeViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/alerts/AlertView.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/tables/TableViewCell.h"

using base::FileManager;
using base::Path;

namespace {

// All kinds of row share this one identifier, so a reused cell may come from any section and
// `cellForRowAtIndexPath` has to clear what the earlier row left.
constexpr const char* kCellIdentifier = "Cell";
constexpr const char* kArchiveName = "Pindrel.zip";
// The height holds the three text lines of `createCopyRightView`, each 20 high: 3 * 20 = 60.
constexpr ui::Size kCopyrightViewSize{250, 60};
constexpr float kCopyrightRowHeight = 80;
constexpr float kBannerRowHeight = 60;
constexpr float kRowHeight = 40;
constexpr int kClearBackgroundTag = -102;
// A banner 50 high placed at y = 5 leaves 5 below it in a row of `kBannerRowHeight`: 5 + 50 + 5 =
// 60.
constexpr ui::Rect kBannerFrame{{10, 5}, AboutViewController::kBannerSize};

std::shared_ptr<ui::Label> copyrightLabel(ui::Rect frame, std::string text, ui::Font font)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(std::move(text));
    label->setFont(std::move(font));
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

// A version that is missing, or stored as something other than a string, comes back as an empty
// string, so callers need no check of their own.
std::string storedVersion()
{
    auto value = AppPreference::sharedAppPreference().getValue(Upgrade::kVersionKey);
    auto text = value ? value->string() : std::nullopt;
    return text.value_or("");
}

} // namespace

AboutViewController::AboutViewController(ui::TableViewStyle style) : ui::TableViewController(style)
{
    setTitle(CommonUtils::localized("about.title"));
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(
        CommonUtils::localized("done"), ui::BarButtonItemStyle::Bordered, [this](ui::BarButtonItem&) { done(); }));
}

AboutViewController::~AboutViewController()
{
    // A request that outlives this screen would still call its delegate, so each live one is
    // detached and cancelled here. The list holds weak pointers, and a request that is already
    // gone is skipped.
    for (const auto& weak : adsRequests_) {
        if (auto request = weak.lock())
            request->clearDelegatesAndCancel();
    }
}

int AboutViewController::numberOfRowsInSection(ui::TableView&, int section)
{
    // The two mail rows are told apart by the numbers 0 and 1 in `cellForRowAtIndexPath` and
    // `didSelectRowAtIndexPath`; a row added here needs a case in both.
    switch (section) {
    case kCopyrightSection:
        return 1;
    case kMailSection:
        return 2;
    case kEmptySection:
        return 0;
    case kMoreAppsSection:
        return static_cast<int>(ads_.size());
    default:
        return 0;
    }
}

std::optional<float> AboutViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    if (indexPath.section == kCopyrightSection && indexPath.row == 0)
        return kCopyrightRowHeight;
    if (indexPath.section == kMoreAppsSection)
        return kBannerRowHeight;
    return kRowHeight;
}

std::optional<std::string> AboutViewController::titleForHeaderInSection(ui::TableView&, int section)
{
    // The other sections get an empty string, not an absent value.
    return section == kMoreAppsSection ? CommonUtils::localized("about.more_apps") : std::string();
}

std::shared_ptr<ui::TableViewCell> AboutViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                              const ui::IndexPath& indexPath)
{
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
    // The copyright row's cell has no look of a row any more; another row gets a cell of its own.
    bool wasCopyrightRow = cell && cell->backgroundView() && cell->backgroundView()->tag() == kClearBackgroundTag;
    if (cell && wasCopyrightRow && indexPath.section != kCopyrightSection)
        cell.reset();
    if (cell) {
        // Without this a reused cell would gather one banner on top of another, as each pass adds
        // a new subview.
        if (ui::View* old = cell->contentView()->viewWithTag(kRowContentTag))
            old->removeFromSuperview();
    } else {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    }
    // Text is reset for each row because a cell last used for a mail row would otherwise show its
    // words behind a banner.
    cell->textLabel()->setText("");
    cell->textLabel()->setFont(ui::Font::boldSystemFontOfSize(13));
    if (indexPath.section == kCopyrightSection) {
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto clear = std::make_shared<ui::View>();
        clear->setBackgroundColor(ui::Color::clear());
        clear->setTag(kClearBackgroundTag);
        cell->setBackgroundView(clear);
        auto copyright = createCopyRightView();
        copyright->setTag(kRowContentTag);
        // The row's fixed height is used for the middle: with 80 the centre is at y = 40, and the
        // 60 high view spans 10 to 70.
        copyright->setCenter({cell->center().x, kCopyrightRowHeight / 2});
        cell->contentView()->addSubview(copyright);
    } else if (indexPath.section == kMailSection) {
        cell->textLabel()->setText(CommonUtils::localized(indexPath.row == 0 ? "about.friends" : "about.feedback"));
    } else if (indexPath.section == kMoreAppsSection && indexPath.row < static_cast<int>(ads_.size())) {
        auto banner = std::make_shared<ui::ImageView>(kBannerFrame);
        // A picture that cannot be read leaves the row empty; its link still works.
        banner->setImage(media::Image::fromFile(ads_[static_cast<std::size_t>(indexPath.row)]));
        banner->setTag(kRowContentTag);
        cell->contentView()->addSubview(banner);
    }
    return cell;
}

void AboutViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    if (indexPath.section == kMailSection && indexPath.row == 0)
        recommend();
    else if (indexPath.section == kMailSection && indexPath.row == 1)
        sendFeedback();
    else if (indexPath.section == kMoreAppsSection)
        openStorePageOfBanner(indexPath.row);
    tableView.deselectRowAtIndexPath(indexPath, false);
}

void AboutViewController::recommend()
{
    if (!CommonUtils::canSendMail()) {
        showMailFailureAlert();
        return;
    }
    AboutMail mail = AboutMail::recommendation();
    // Without recipients the composer's address field is left unset, for the user to choose the
    // friend.
    writeMailWithSubject(mail.subject, mail.body, std::nullopt);
}

void AboutViewController::sendFeedback()
{
    if (!CommonUtils::canSendMail()) {
        showMailFailureAlert();
        return;
    }
    const ui::Device& device = ui::Device::currentDevice();
    AboutMail mail = AboutMail::feedback(device.model(), device.systemName(), device.systemVersion());
    writeMailWithSubject(mail.subject, mail.body, mail.recipients);
}

void AboutViewController::openStorePageOfBanner(int row)
{
    // The range is checked before the cast below, where a negative row would turn into a huge
    // index.
    if (row < 0 || row >= static_cast<int>(ads_.size()))
        return;
    // The store link is derived from the banner's file path alone, so the name a banner has in the
    // archive decides which page opens.
    std::string identifier = StoreLinks::bannerIdentifier(ads_[static_cast<std::size_t>(row)]);
    ui::Application::shared().openURL(StoreLinks::applicationPageLink(identifier));
}

void AboutViewController::showMailFailureAlert()
{
    auto alert = std::make_shared<ui::AlertView>(CommonUtils::localized("email.send.failure"), CommonUtils::localized("email.failure.msg"),
                                                 nullptr, CommonUtils::localized("dismiss"), std::vector<std::string>{});
    alert->show();
}

std::shared_ptr<ui::View> AboutViewController::createCopyRightView() const
{
    auto view = std::make_shared<ui::View>(ui::Rect{{0, 0}, kCopyrightViewSize});
    auto icon = std::make_shared<ui::ImageView>();
    // If the icon cannot be loaded, its view stays without picture or frame. The labels start at a
    // fixed x = 70 and so keep their place.
    if (auto picture = media::Image::named("icon.png")) {
        icon->setImage(RoundedCornerImage::roundedCornerImage(*picture, kIconCornerSize, 0));
        icon->setFrame({{0, 0}, {picture->width(), picture->height()}});
    }
    view->addSubview(icon);
    view->addSubview(copyrightLabel({{70, 0}, {200, 20}}, AboutMail::kDisplayName, ui::Font::boldSystemFontOfSize(15)));
    // A stored version of "2.0" gives "Version 2.0"; with none stored the line is just "Version "
    // with nothing after it.
    view->addSubview(copyrightLabel({{70, 20}, {200, 20}}, AboutMail::filled("Version %@", storedVersion()),
                                    ui::Font::systemFontOfSize(13)));
    view->addSubview(copyrightLabel({{70, 40}, {200, 20}}, AppSettings::shared().copyrightLine(),
                                    ui::Font::systemFontOfSize(13)));
    return view;
}

void AboutViewController::writeMailWithSubject(const std::optional<std::string>& subject,
                                               const std::optional<std::string>& body,
                                               const std::optional<std::vector<std::string>>& recipients)
{
    auto composer = std::make_shared<services::MailComposeViewController>();
    composer->setMailComposeDelegate(this);
    if (recipients)
        composer->setToRecipients(*recipients);
    if (subject)
        composer->setSubject(*subject);
    if (body)
        composer->setMessageBody(*body, true);
    presentModalViewController(composer, true);
}

void AboutViewController::didFinishWithResult(services::MailComposeViewController&, services::MailComposeResult,
                                              const std::string&)
{
    // The result and the error are ignored: the composer closes the same way whatever the outcome.
    dismissModalViewControllerAnimated(true);
}

// ---- The banners.

std::string AboutViewController::archivePath()
{
    // The path is the same for every download, which is why `downloadADs` lets one request run at
    // a time.
    return Path::join(CommonUtils::getTmpPath(), kArchiveName);
}

void AboutViewController::downloadADs()
{
    // Requests that are gone or finished are removed first, so whatever remains is still running.
    // As a new one is added only to an empty list, it never holds more than one entry.
    std::erase_if(adsRequests_, [](const auto& weak) {
        auto request = weak.lock();
        return !request || request->isFinished();
    });
    // An opening while the archive is still on its way waits for that one: a second request into
    // the same file could only fail.
    if (!adsRequests_.empty())
        return;
    auto request = net::HttpRequest::requestWithURL(ContentServerURLs::adsArchiveURL());
    // Destination and delegate are set before the start, since the request runs asynchronously and
    // `requestFinished` reads the archive from that destination.
    request->setDownloadDestinationPath(archivePath());
    request->setDelegate(this);
    adsRequests_.push_back(request);
    request->startAsynchronous();
}

void AboutViewController::requestFinished(net::HttpRequest& request)
{
    // The outcome is not looked at: after a damaged archive the folder is simply listed again, and
    // the banners already there are shown.
    AdsInstallation::install(request.downloadDestinationPath());
    getAllADs();
    reloadTable();
}

void AboutViewController::requestFailed(net::HttpRequest& request)
{
    // A failed download leaves `ads_` and the table as they were; the error is only logged.
    if (const auto& error = request.error())
        base::Log::line("Error " + error->description() + ", " + error->userInfoDescription());
}

void AboutViewController::getAllADs()
{
    std::string folder = CommonUtils::getADsPath();
    // The list is rebuilt from nothing, so repeated calls add no duplicates. The table is not
    // told; the caller follows with `reloadTable`.
    ads_.clear();
    for (const auto& name : FileManager::contentsOfDirectory(folder))
        ads_.push_back(Path::join(folder, name));
}

void AboutViewController::reloadTable()
{
    // A table not made yet loads its rows when it is first laid out.
    if (isViewLoaded())
        tableView().reloadData();
}

void AboutViewController::done()
{
    dismissModalViewControllerAnimated(true);
}

bool AboutViewController::handleKey(ui::Key key)
{
    if (key != ui::Key::Escape)
        return false;
    done();
    return true;
}

bool AboutViewController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const
{
    return orientation == ui::InterfaceOrientation::Portrait;
}
