// pindrel_art_thumbnails DEVICE KIND THUMBNAIL_FOLDER PICTURE...
// Makes the seed thumbnails with the application's own thumbnail code, run as if on DEVICE
// (iphone, iphone_retina or ipad). KIND is background or frame. Exits 1 naming the picture whose
// thumbnail could not be made.

#include "SeedDevice.h"
#include "common/CommonUtils.h"
#include "platform/base/FileManager.h"
#include "platform/base/Path.h"

#include <cstdio>
#include <string>

using base::FileManager;

namespace {

int usage()
{
    std::fprintf(stderr, "usage: pindrel_art_thumbnails iphone|iphone_retina|ipad background|frame "
                         "THUMBNAIL_FOLDER PICTURE...\n");
    return 2;
}

int failure(const std::string& message)
{
    std::fprintf(stderr, "art: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
        return usage();
    std::string kind = argv[2];
    if (!SeedDevice::use(argv[1]) || (kind != "background" && kind != "frame"))
        return usage();
    std::string folder = argv[3];
    if (!FileManager::createDirectory(folder, true))
        return failure("cannot make the folder " + folder);
    for (int i = 4; i < argc; ++i) {
        std::string picture = argv[i];
        // The thumbnail code is quiet when it fails: an old thumbnail must not pass for a new one.
        std::string thumbnail = base::Path::join(folder, base::Path::lastComponent(picture));
        if (FileManager::fileExists(thumbnail) && !FileManager::removeItem(thumbnail))
            return failure("cannot replace " + thumbnail);
        if (kind == "background")
            CommonUtils::generateBGThumbnailInFolder(picture, folder);
        else
            CommonUtils::generateFrameThumbnailInFolder(picture, folder);
        if (!FileManager::fileExists(thumbnail))
            return failure("the application's thumbnail code made no thumbnail of " + picture);
    }
    return 0;
}
