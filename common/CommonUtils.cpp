/*
 * Answers where the application's files live, which display rule applies and how sizes scale, and
 * keeps no state of its own. The paths all start from getDocPath, so asking even for a resource
 * folder makes the document folder when it is missing. The thumbnail functions hand over to
 * ThumbnailMaker with durable writes, and getScreenshot draws the windows one after another into a
 * single image.
 */
#include "common/CommonUtils.h"

#include "platform/base/Bundle.h"

#include "common/ThumbnailMaker.h"
#include "platform/base/FileManager.h"
#include "platform/base/Path.h"
#include "platform/base/StandardPaths.h"
#include "platform/media/Image.h"
#include "platform/services/MailComposer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

using base::FileManager;
using base::Path;

namespace {

std::string folderMadeWhenMissing(const std::string& path)
{
    if (!FileManager::fileExists(path))
        FileManager::createDirectory(path, true);
    return path;
}

} // namespace

std::string CommonUtils::getDocPath()
{
    return folderMadeWhenMissing(Path::join(base::StandardPaths::documentsDirectory(), ".myDoc"));
}

std::string CommonUtils::getTmpPath()
{
    return folderMadeWhenMissing(Path::join(getDocPath(), "temp"));
}

std::string CommonUtils::getDBFolderPath()
{
    return folderMadeWhenMissing(Path::join(getDocPath(), "db"));
}

std::string CommonUtils::getADsPath()
{
    return folderMadeWhenMissing(Path::join(getDocPath(), "ads"));
}

std::string CommonUtils::resourceRootPath()
{
    // InitializeOperation::isInitialized takes the existence of this folder as the sign that
    // seeding is done, so making it here would stop the first-run fill. The spelling is part of
    // the path on disk: with another one, an existing installation would count as not seeded.
    return Path::join(getDocPath(), "resouces");
}

std::string CommonUtils::backgroundResPath()
{
    return Path::join(resourceRootPath(), "backgrounds");
}

std::string CommonUtils::frameResPath()
{
    return Path::join(resourceRootPath(), "frames");
}

std::string CommonUtils::decorationResPath()
{
    return Path::join(resourceRootPath(), "decorations");
}

std::optional<std::string> CommonUtils::filenameWithoutExt(const std::string& path)
{
    std::string name = Path::lastComponent(path);
    // The first dot counts, not the last: "a.b.png" gives "a", and ".png" gives an empty text
    // rather than null.
    auto dot = name.find('.');
    if (dot == std::string::npos)
        return std::nullopt;
    return name.substr(0, dot);
}

bool CommonUtils::isIPad()
{
    return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
}

bool CommonUtils::isDoubleDensityDisplay()
{
    return ui::Screen::mainScreen().currentModeSize() == ui::Size{640, 960};
}

ui::Rect CommonUtils::getScreenFrame()
{
    return ui::Screen::mainScreen().bounds();
}

ui::Size CommonUtils::scaleToTargetSize(ui::Size target, ui::Size original)
{
    if (original == target)
        return original;
    float factor = getScaleFactor(target, original);
    return {original.width * factor, original.height * factor};
}

float CommonUtils::getScaleFactor(ui::Size target, ui::Size original)
{
    // Equal sizes leave before the divisions, so two zero sizes give 1 instead of 0 / 0.
    if (original == target)
        return 1.0f;
    // The smaller ratio wins, so the whole original fits inside the target: 640 x 480 into 320 x
    // 480 gives ratios 0.5 and 1, hence 0.5 and a scaled size of 320 x 240. The factor exceeds 1
    // when the original is smaller on both sides.
    float widthRatio = target.width / original.width;
    float heightRatio = target.height / original.height;
    return widthRatio > heightRatio ? heightRatio : widthRatio;
}

bool CommonUtils::canSendMail()
{
    // Answers no when the platform offers no composer at all.
    return services::MailComposer::canSendMail();
}

std::string CommonUtils::localized(const std::string& key)
{
    return base::Bundle::mainBundle().localizedString(key);
}

void CommonUtils::generateBGThumbnail(const std::string& path)
{
    ThumbnailMaker::forBackgrounds(ThumbnailMaker::Write::Durable).make(path);
}

void CommonUtils::generateFrameThumbnail(const std::string& path)
{
    ThumbnailMaker::forFrames(ThumbnailMaker::Write::Durable).make(path);
}

void CommonUtils::generateBGThumbnailInFolder(const std::string& path, const std::string& thumbnailFolder)
{
    // The folder is the caller's, but the size still follows the display rule of the device this
    // runs on.
    ThumbnailMaker maker(ThumbnailMaker::Kind::Background, thumbnailFolder, isDoubleDensityDisplay(),
                         ThumbnailMaker::Write::Durable);
    maker.make(path);
}

void CommonUtils::generateFrameThumbnailInFolder(const std::string& path, const std::string& thumbnailFolder)
{
    ThumbnailMaker maker(ThumbnailMaker::Kind::Frame, thumbnailFolder, isDoubleDensityDisplay(),
                         ThumbnailMaker::Write::Durable);
    maker.make(path);
}

media::Image CommonUtils::getScreenshot()
{
    const ui::Screen& screen = ui::Screen::mainScreen();
    ui::ImageContext image(screen.bounds().size, true, 0);
    ui::GraphicsContext& context = image.context();
    for (const auto& window : ui::Application::shared().windows()) {
        // Pending layout is settled first, so that the bounds read next are the current ones.
        window->layoutIfNeeded();
        ui::Rect bounds = window->bounds();
        // Paired with restore below; without the pair each window's shift and transform would
        // carry over to the next window.
        context.save();
        // These steps act on the drawing in reverse order: the window's centre moves to the
        // origin, the transform turns or scales it there, and the centre goes to its place. A 320
        // x 480 window centred at (160, 240) without a transform is shifted by (-160, -240) and
        // back, so it starts at (0, 0).
        context.translate(window->center().x, window->center().y);
        context.concat(window->transform());
        // The anchor point is the centre.
        context.translate(-bounds.width() * 0.5f, -bounds.height() * 0.5f);
        ui::Renderer::renderTree(*window, context, std::nullopt);
        context.restore();
    }
    return image.image();
}
