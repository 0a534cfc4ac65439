#include "platform/media/PickedPhoto.h"

#include "platform/base/FileManager.h"

#include <QByteArray>
#include <QImageReader>
#include <QList>

#include <limits>
#include <string_view>
#include <vector>

namespace media {

namespace {

// Enough for the headers of every format we read, EXIF blocks of cameras included.
constexpr std::size_t kHeaderBytes = 512 * 1024;
// A JPEG may carry large blocks (maker notes, previews) before its frame header: it is read on as
// far as this, and no further.
constexpr std::size_t kMostJpegBytesForSize = 64 * 1024 * 1024;
constexpr std::size_t kWholeFile = std::numeric_limits<std::size_t>::max();

// length bytes from at, or fewer where the data ends (never throws).
std::string_view bytesAt(std::string_view bytes, std::size_t at, std::size_t length)
{
    return at <= bytes.size() ? bytes.substr(at, length) : std::string_view();
}

bool startsWith(std::string_view bytes, std::string_view prefix)
{
    return bytesAt(bytes, 0, prefix.size()) == prefix;
}

bool isJpegHead(std::string_view bytes)
{
    return startsWith(bytes, std::string_view("\xff\xd8\xff", 3));
}

// The decoder names a picture format goes by, told by its first bytes; empty for what is none of
// the formats a decoder plugin may be missing for.
std::vector<const char*> decoderNamesOfHead(std::string_view bytes)
{
    if (startsWith(bytes, "RIFF") && bytesAt(bytes, 8, 4) == "WEBP")
        return {"webp"};
    if (startsWith(bytes, std::string_view("II*\0", 4)) || startsWith(bytes, std::string_view("MM\0*", 4)))
        return {"tiff", "tif"};
    if (startsWith(bytes, std::string_view("\xff\x0a", 2)) || startsWith(bytes, std::string_view("\0\0\0\x0cJXL ", 8)))
        return {"jxl"};
    if (startsWith(bytes, std::string_view("\0\0\0\x0cjP  ", 8)))
        return {"jp2"};
    if (bytesAt(bytes, 4, 4) == "ftyp") {
        const std::string_view brand = bytesAt(bytes, 8, 4);
        if (brand == "avif" || brand == "avis")
            return {"avif"};
        for (std::string_view heif : {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1"}) {
            if (brand == heif)
                return {"heic", "heif"};
        }
    }
    return {};
}

bool hasDecoderFor(const std::vector<const char*>& names)
{
    const QList<QByteArray> supported = QImageReader::supportedImageFormats();
    for (const char* name : names) {
        if (supported.contains(QByteArray(name)))
            return true;
    }
    return false;
}

// Why a head that gave no size was not taken: a known format we have no decoder for, or no
// picture (a damaged one of a format we read included).
PickedPhoto::Problem problemOfHead(std::string_view head)
{
    const auto names = decoderNamesOfHead(head);
    if (!names.empty() && !hasDecoderFor(names))
        return PickedPhoto::Problem::UnsupportedFormat;
    return PickedPhoto::Problem::NotAPicture;
}

std::optional<Image::PixelSize> uprightSizeOfFile(const std::string& path, PickedPhoto::Problem& problem)
{
    const auto head = base::FileManager::contentsAtPath(path, kHeaderBytes);
    if (!head) {
        problem = PickedPhoto::Problem::Unreadable;
        return std::nullopt;
    }
    if (auto size = Image::pixelSizeOfData(*head))
        return size;
    // Only a JPEG has its size further in; anything else that long (a video) is never read on.
    if (head->size() == kHeaderBytes && isJpegHead(*head)) {
        const auto longer = base::FileManager::contentsAtPath(path, kMostJpegBytesForSize);
        if (!longer) {
            problem = PickedPhoto::Problem::Unreadable;
            return std::nullopt;
        }
        if (auto size = Image::pixelSizeOfData(*longer))
            return size;
    }
    problem = problemOfHead(*head);
    return std::nullopt;
}

} // namespace

PickedPhoto::PickedPhoto(std::string path, Image::PixelSize pixelSize)
    : path_(std::move(path)), pixelSize_(pixelSize)
{
}

std::optional<PickedPhoto> PickedPhoto::fromFile(const std::string& path, Problem* problem)
{
    Problem found = Problem::NotAPicture;
    auto size = uprightSizeOfFile(path, found);
    if (!size) {
        if (problem)
            *problem = found;
        return std::nullopt;
    }
    return PickedPhoto(path, *size);
}

std::optional<Image> PickedPhoto::image() const
{
    auto bytes = base::FileManager::contentsAtPath(path_, kWholeFile);
    if (!bytes)
        return std::nullopt;
    // The size the file has now, should it have changed since it was picked.
    auto size = Image::pixelSizeOfData(*bytes);
    return size ? decoded(*bytes, *size) : std::nullopt;
}

std::optional<Image> PickedPhoto::imageAtPixelSize(Image::PixelSize size) const
{
    auto bytes = base::FileManager::contentsAtPath(path_, kWholeFile);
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
