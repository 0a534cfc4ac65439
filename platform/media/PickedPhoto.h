#pragma once

#include "platform/media/Image.h"

#include <optional>
#include <string>

namespace media {

// A picture file someone chose, not yet decoded: only its header was read, so choosing a photo
// of many megapixels costs nothing until the picture is asked for, and then at the size wanted.
class PickedPhoto {
public:
    // Why a file was not taken.
    enum class Problem {
        Unreadable,        // missing, a folder, not permitted, or too large to hold
        UnsupportedFormat, // a picture, in a format this system has no decoder for
        NotAPicture,
    };

    // Null when the file cannot be read or is no picture we can open (told by its content, not its
    // name); then problem, when given, says which. Only the head of a file is read, and of a JPEG
    // whose size lies further in at most a bounded part, so a huge file of another kind costs
    // nothing.
    static std::optional<PickedPhoto> fromFile(const std::string& path, Problem* problem = nullptr);

    const std::string& path() const { return path_; }
    // The upright size: the stored orientation applied.
    Image::PixelSize pixelSize() const { return pixelSize_; }

    // The whole picture, upright, at scale 1; null when the file no longer decodes.
    std::optional<Image> image() const;
    // Decoded straight at exactly size (upright, scale 1): a JPEG is shrunk inside the decoder
    // first, so the whole picture never exists in memory. Null for an empty size or a file that
    // no longer decodes.
    std::optional<Image> imageAtPixelSize(Image::PixelSize size) const;

private:
    PickedPhoto(std::string path, Image::PixelSize pixelSize);
    std::optional<Image> decoded(const std::string& bytes, Image::PixelSize size) const;

    std::string path_;
    Image::PixelSize pixelSize_;
};

} // namespace media
