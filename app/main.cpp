// The pindrel executable. Until the window host exists it prepares the stored data exactly as a
// launch does (database, data-version upgrade, first-run seeding) and reports the catalogues.

#include "catalogue/BackgroundsService.h"
#include "catalogue/DecorationService.h"
#include "catalogue/ScreenFrameService.h"
#include "common/CommonUtils.h"
#include "core/AppPreference.h"
#include "core/DBManager.h"
#include "core/InitializeOperation.h"
#include "core/Upgrade.h"
#include "platform/base/Bundle.h"
#include "platform/base/OperationQueue.h"
#include "platform/base/StandardPaths.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

struct Options {
    std::string device = "iphone-retina";
    std::string dataDir;
};

void printUsage()
{
    std::fprintf(stderr, "usage: pindrel [--device iphone|iphone-retina|ipad] [--data-dir DIR]\n");
}

std::optional<Options> parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        bool hasValue = i + 1 < argc;
        if (argument == "--device" && hasValue)
            options.device = argv[++i];
        else if (argument == "--data-dir" && hasValue)
            options.dataDir = argv[++i];
        else
            return std::nullopt;
    }
    if (options.device != "iphone" && options.device != "iphone-retina" && options.device != "ipad")
        return std::nullopt;
    return options;
}

void useDevice(const std::string& device)
{
    if (device == "ipad") {
        ui::Screen::setMainScreen(ui::Screen::tablet());
        ui::Device::setCurrentDevice(ui::Device(ui::UserInterfaceIdiom::Pad));
    } else {
        ui::Screen::setMainScreen(device == "iphone" ? ui::Screen::phone() : ui::Screen::doubleDensityPhone());
        ui::Device::setCurrentDevice(ui::Device(ui::UserInterfaceIdiom::Phone));
    }
}

// The bundle lies next to the executable in the build tree, under share/ once installed.
std::string bundleResourcePath()
{
    std::error_code error;
    auto executableFolder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    for (auto candidate : {executableFolder / "resources", executableFolder.parent_path() / "resources",
                           executableFolder.parent_path() / "share" / "pindrel" / "resources"}) {
        if (std::filesystem::is_directory(candidate, error))
            return candidate.string();
    }
    return (executableFolder / "resources").string();
}

void runOnPrivateQueue(std::shared_ptr<base::Operation> operation)
{
    base::OperationQueue queue;
    queue.setMaxConcurrentOperationCount(1);
    queue.addOperation(std::move(operation));
    queue.waitUntilAllOperationsAreFinished();
}

} // namespace

int main(int argc, char** argv)
{
    auto options = parseOptions(argc, argv);
    if (!options) {
        printUsage();
        return 2;
    }
    base::StandardPaths::setApplicationName("Pindrel");
    if (!options->dataDir.empty())
        base::StandardPaths::setDocumentsDirectory(options->dataDir);
    base::Bundle::mainBundle().setResourcePath(bundleResourcePath());
    useDevice(options->device);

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
    DBManager::getInstance().closeDB();
    return 0;
}
