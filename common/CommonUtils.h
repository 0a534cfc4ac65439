#pragma once

#include "platform/media/Image.h"
#include "platform/ui/Geometry.h"

#include <optional>
#include <string>

// The single place that knows where the application keeps its files, and the small device, screen
// and geometry rules the screens share. Class-level operations only.
class CommonUtils {
public:
    CommonUtils() = delete;

    // Folders that are made when missing, on every call.
    static std::string getDocPath();
    static std::string getTmpPath();
    static std::string getDBFolderPath();
    static std::string getADsPath();

    // Resource folders: never made here; the first-run seeding brings them.
    static std::string resourceRootPath();
    static std::string backgroundResPath();
    static std::string frameResPath();
    static std::string decorationResPath();

    static std::optional<std::string> filenameWithoutExt(const std::string& path);

    static bool isIPad();
    // The main screen's display mode is exactly 640 x 960 pixels. Asked each time, never cached.
    static bool isDoubleDensityDisplay();
    static ui::Rect getScreenFrame();

    static ui::Size scaleToTargetSize(ui::Size target, ui::Size original);
    static float getScaleFactor(ui::Size target, ui::Size original);

    static bool canSendMail();
    // The text for a key from the application's string table.
    static std::string localized(const std::string& key);

    // The application's windows as they are now, back to front, in one picture of the main screen
    // at the screen's own scale.
    static media::Image getScreenshot();

    // Thumbnails of pictures in the background and frame folders, written into their "thumbnails"
    // subfolder under the picture's own file name.
    static void generateBGThumbnail(const std::string& path);
    static void generateFrameThumbnail(const std::string& path);
    // The same into a thumbnails folder of the caller's (the build makes the seed thumbnails with
    // them). The folder must exist.
    static void generateBGThumbnailInFolder(const std::string& path, const std::string& thumbnailFolder);
    static void generateFrameThumbnailInFolder(const std::string& path, const std::string& thumbnailFolder);
};
