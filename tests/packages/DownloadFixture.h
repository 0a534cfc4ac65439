#pragma once

#include "packages/DownloadViewController.h"
#include "packages/DownloadViewControllerDelegate.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ZipBuilder.h"
#include "tools/content-server/ContentServer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace base {
class VirtualClock;
}
namespace ui {
class NavigationController;
class TableViewCell;
class View;
class ViewController;
class Window;
} // namespace ui

namespace packagestest {

// A real picture that compresses badly, so that an archive of one passes the size check: a PNG
// with transparency for a name ending in ".png", else a JPEG. The name seeds its pixels.
std::string picture(const std::string& name, int width = 128, int height = 128);

// The download screen shown over a home screen in a phone window on a virtual clock, talking to
// the reference content server on a loopback port, with an empty resource layout, the real
// catalogue database and a temporary Documents folder. The fixture is the screen's delegate.
class DownloadFixture : public testsupport::AppFixture, public DownloadViewControllerDelegate {
protected:
    // A package the server lists.
    struct Listed {
        std::string filename;
        int type = Package::kBackgrounds;
        std::string description = "Pictures";
    };

    void SetUp() override;
    void TearDown() override;

    void didFinishDownload() override { ++finishedDownloads_; }

    // The archive for both screen classes (or only the one named).
    void writeArchiveBytes(const std::string& filename, const std::string& bytes, const std::string& screenClass = "");
    // The list the server answers, as a static deployment serves it: each package with the size
    // of its archive (any type code, which the server's own list building would not take).
    void writeList(const std::vector<Listed>& packages);
    // A list body served as it is.
    void writeListBody(const std::string& body);
    // Listed after the packages offered before, with an archive of those pictures at its top level.
    void offer(const Listed& package, const std::vector<std::string>& pictures = {"one.jpg", "two.jpg"});
    // "pindrel/resources/<class>/<filename>": the server's name for a package path.
    static std::string packagePath(const std::string& filename, const std::string& screenClass = "iphone");

    // Asks for the list and waits for the answer.
    void openList();
    // Runs the main thread's callbacks until the transfers have ended.
    void settle(double seconds = 10);
    // Until the condition holds (or the real-time limit passes); false when it never did.
    bool runUntil(const std::function<bool()>& condition, double seconds = 10);
    // Moves the virtual clock, firing timers; transfers get a short real-time settle each step.
    void advance(double seconds);

    ui::TableViewCell* cellAt(int row);
    ui::View* accessoryAt(int row);
    // A finger's tap on the middle of the view.
    void tapAt(const ui::View* view);
    // On the row's accessory (its download button).
    void tapAccessory(int row);
    // Quick taps one after the other, with no callback of a transfer in between (one that ended
    // would reload the table under the finger).
    void tapAccessoriesAtOnce(const std::vector<int>& rows);
    // Closes the screen and presents it again, as the main screen's download command does.
    void closeScreen();
    void reopenScreen();
    // Closes the screen and lets go of it, as the end of the main screen does; true when nothing
    // else kept it alive. screen() is unusable afterwards.
    bool destroyScreen();

    std::vector<std::string> temporaryFolderNames() const;
    // The paths asked for that end in the suffix, with the method ("GET pindrel/resources/..."),
    // leading slashes left out.
    std::vector<std::string> requestsFor(const std::string& suffix) const;

    contentserver::ContentServer& server() { return *server_; }
    DownloadViewController& screen() { return *screen_; }
    const DownloadViewController& screen() const { return *screen_; }
    const testsupport::LogCapture& log() const { return *log_; }
    int finishedDownloads() const { return finishedDownloads_; }

private:
    std::string resourcesFolder() const;
    void askForList();
    void present();

    testsupport::TemporaryFolder content_;
    std::unique_ptr<contentserver::ContentServer> server_;
    std::unique_ptr<testsupport::LogCapture> log_;
    std::shared_ptr<base::VirtualClock> clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::ViewController> home_;
    std::shared_ptr<DownloadViewController> screen_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::vector<Listed> listed_;
    int finishedDownloads_ = 0;
};

} // namespace packagestest
