#pragma once

#include "platform/media/Image.h"

#include <optional>
#include <string>

// The application's own addition to pictures: a small version of a picture file, made by the
// decoder's shrink-on-load path so the full picture is never decoded at full size.
class ImageResize {
public:
    ImageResize() = delete;

    // Longer side at most maxSize pixels, aspect kept, never enlarged, orientation applied.
    // Logs and gives null when the file is no picture or the small version cannot be made.
    static std::optional<media::Image> resizeImageFromFile(const std::string& path, int maxSize);
    // The same for a file already read; null bytes stand for a file that could not be read.
    static std::optional<media::Image> resizeImageFromData(const std::optional<std::string>& bytes, int maxSize);
};
