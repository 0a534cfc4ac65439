/*
 * Makes a small version of a picture from a path or from bytes already read; both ways meet in
 * resizeImageFromData, which logs a failure and returns null.
 */
#include "common/ImageResize.h"

#include "platform/base/FileManager.h"
#include "platform/base/Log.h"

std::optional<media::Image> ImageResize::resizeImageFromFile(const std::string& path, int maxSize)
{
    return resizeImageFromData(base::FileManager::contentsAtPath(path), maxSize);
}

std::optional<media::Image> ImageResize::resizeImageFromData(const std::optional<std::string>& bytes, int maxSize)
{
    // Probing the size first tells bytes that are no picture from a picture that cannot be
    // reduced, and each case logs its own line.
    if (!bytes || !media::Image::pixelSizeOfData(*bytes)) {
        base::Log::line("Image source is NULL.");
        return std::nullopt;
    }
    auto image = media::Image::thumbnailFromData(*bytes, maxSize);
    if (!image)
        base::Log::line("Resize image is failed from image source.");
    return image;
}
