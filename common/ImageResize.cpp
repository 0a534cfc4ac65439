#include "common/ImageResize.h"

#include "platform/base/FileManager.h"
#include "platform/base/Log.h"

std::optional<media::Image> ImageResize::resizeImageFromFile(const std::string& path, int maxSize)
{
    auto bytes = base::FileManager::contentsAtPath(path);
    if (!bytes) {
        base::Log::line("Image source is NULL.");
        return std::nullopt;
    }
    return resizeImageFromData(*bytes, maxSize);
}

std::optional<media::Image> ImageResize::resizeImageFromData(const std::string& bytes, int maxSize)
{
    if (!media::Image::pixelSizeOfData(bytes)) {
        base::Log::line("Image source is NULL.");
        return std::nullopt;
    }
    auto image = media::Image::thumbnailFromData(bytes, maxSize);
    if (!image)
        base::Log::line("Resize image is failed from image source.");
    return image;
}
