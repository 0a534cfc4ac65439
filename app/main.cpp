// The pindrel executable. Until the application's screens exist, its delegate prepares the stored
// data exactly as a launch does (database, data-version upgrade, first-run seeding), reports the
// catalogues and shows a black screen, in the desktop window or headless.

#include "catalogue/BackgroundsService.h"
#include "catalogue/DecorationService.h"
#include "catalogue/ScreenFrameService.h"
#include "common/CommonUtils.h"
#include "core/AppPreference.h"
#include "core/DBManager.h"
#include "core/InitializeOperation.h"
#include "core/Upgrade.h"
#include "platform/base/OperationQueue.h"
#include "platform/base/StandardPaths.h"
#include "platform/host/ApplicationMain.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <cstdio>
#include <memory>

namespace {

void runOnPrivateQueue(std::shared_ptr<base::Operation> operation)
{
    base::OperationQueue queue;
    queue.setMaxConcurrentOperationCount(1);
    queue.addOperation(std::move(operation));
    queue.waitUntilAllOperationsAreFinished();
}

// Prepares the stored data as a launch does and shows an empty black screen; the application's
// own screens take its place later.
class StandInDelegate : public ui::ApplicationDelegate {
public:
    bool didFinishLaunching(ui::Application&) override
    {
        prepareData();
        auto bounds = ui::Screen::mainScreen().bounds();
        window_ = std::make_shared<ui::Window>(bounds);
        auto root = std::make_shared<ui::View>(bounds);
        root->setBackgroundColor(ui::Color::black());
        window_->setRootView(root);
        window_->makeKeyAndVisible();
        return true;
    }

    void willTerminate(ui::Application&) override { DBManager::getInstance().closeDB(); }

private:
    static void prepareData()
    {
        DBManager::getInstance().openDB();
        if (Upgrade::isNeedUpgrade()) {
            std::printf("upgrading......\n");
            runOnPrivateQueue(std::make_shared<Upgrade>());
        }
        if (!InitializeOperation::isInitialized()) {
            std::printf("Initializing......\n");
            runOnPrivateQueue(std::make_shared<InitializeOperation>());
        }
        std::printf("data folder: %s\n", CommonUtils::getDocPath().c_str());
        auto version = AppPreference::sharedAppPreference().getValue(Upgrade::kVersionKey);
        std::printf("data version: %s\n", version ? version->string().value_or("?").c_str() : "none");
        std::printf("backgrounds: %zu, screen frames: %zu, decorations: %zu\n",
                    BackgroundsService::sharedBackgroundsService().allBackgrounds().size(),
                    ScreenFrameService::sharedFramesService().allFrames().size(),
                    DecorationService::sharedDecorationService().allDecorations().size());
        std::fflush(stdout);
    }

    std::shared_ptr<ui::Window> window_;
};

} // namespace

int main(int argc, char** argv)
{
    base::StandardPaths::setApplicationName("Pindrel");
    return host::applicationMain(argc, argv, [] { return std::make_shared<StandInDelegate>(); });
}
