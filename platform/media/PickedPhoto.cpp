#include "platform/media/PickedPhoto.h"

#include <algorithm>
#include <fstream>

namespace media {

namespace {

// Enough for the headers of every format we read, EXIF blocks of cameras included; a picture
// whose size lies further in is read whole.
constexpr std::streamsize kHeaderBytes = 512 * 1024;

// The first limit bytes, or the whole file when limit is negative; one read into a sized buffer.
std::optional<std::string> fileBytes(const std::string& path, std::streamsize limit = -1)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return std::nullopt;
    const std::streamsize size = file.tellg();
    if (size < 0)
        return std::nullopt;
    const std::streamsize wanted = limit < 0 ? size : std::min(limit, size);
    std::string bytes(static_cast<std::size_t>(wanted), '\0');
    file.seekg(0);
    if (!file.read(bytes.data(), wanted))
        return std::nullopt;
    return bytes;
}

std::optional<Image::PixelSize> uprightSizeOfFile(const std::string& path)
{
    auto head = fileBytes(path, kHeaderBytes);
    if (!head)
        return std::nullopt;
    if (auto size = Image::pixelSizeOfData(*head))
        return size;
    if (head->size() < static_cast<std::size_t>(kHeaderBytes))
        return std::nullopt; // that was the whole file
    auto whole = fileBytes(path);
    return whole ? Image::pixelSizeOfData(*whole) : std::nullopt;
}

} // namespace

PickedPhoto::PickedPhoto(std::string path, Image::PixelSize pixelSize)
    : path_(std::move(path)), pixelSize_(pixelSize)
{
}

std::optional<PickedPhoto> PickedPhoto::fromFile(const std::string& path)
{
    auto size = uprightSizeOfFile(path);
    if (!size)
        return std::nullopt;
    return PickedPhoto(path, *size);
}

std::optional<Image> PickedPhoto::image() const
{
    auto bytes = fileBytes(path_);
    if (!bytes)
        return std::nullopt;
    // The size the file has now, should it have changed since it was picked.
    auto size = Image::pixelSizeOfData(*bytes);
    return size ? decoded(*bytes, *size) : std::nullopt;
}

std::optional<Image> PickedPhoto::imageAtPixelSize(Image::PixelSize size) const
{
    auto bytes = fileBytes(path_);
    return bytes ? decoded(*bytes, size) : std::nullopt;
}

std::optional<Image> PickedPhoto::decoded(const std::string& bytes, Image::PixelSize size) const
{
    auto image = Image::fromDataAtPixelSize(bytes, size);
    if (image)
        image->setSource(path_);
    return image;
}

} // namespace media
