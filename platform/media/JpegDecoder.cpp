/*
 * Decodes a JPEG straight into the rows of a QImage and then turns it upright. The header, colour
 * type, size and profile are checked first, so a picture that is declined costs no pixel memory.
 * Orientation and profile come from readJpegMetadata, not from the decoder.
 */
#include "platform/media/JpegDecoder.h"

#include "platform/media/ExifOrientation.h"
#include "platform/media/JpegMetadata.h"

#include <QColorSpace>

#include <turbojpeg.h>

#include <string>

namespace media {

namespace {

// Each thread makes its handle on first use and destroys it on exit, because a libturbojpeg handle
// must not be used by two threads at once. If creation fails, that thread keeps getting null.
tjhandle decompressor()
{
    struct Handle {
        tjhandle handle = tjInitDecompress();
        ~Handle() { if (handle) tjDestroy(handle); }
    };
    thread_local Handle instance;
    return instance.handle;
}

// Qt's reader tags a picture with its profile and the caller converts what is not sRGB; only
// pictures that need no conversion are decoded here.
std::optional<QColorSpace> colourSpaceNeedingNoConversion(const std::string& iccProfile)
{
    if (iccProfile.empty())
        return QColorSpace();
    const QColorSpace space = QColorSpace::fromIccProfile(QByteArray(iccProfile.data(), static_cast<qsizetype>(iccProfile.size())));
    // An unreadable profile is treated like a missing one: the result holds an invalid colour
    // space, which means "decode, but leave untagged", unlike nullopt, which declines the picture.
    if (!space.isValid())
        return QColorSpace();
    if (space != QColorSpace(QColorSpace::SRgb))
        return std::nullopt;
    return space;
}

} // namespace

std::optional<QImage> JpegDecoder::decodeUpright(std::string_view bytes, std::int64_t maxBytes)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "TJPF_BGRX matches Format_RGB32 only on little-endian");
    tjhandle handle = decompressor();
    if (!handle)
        return std::nullopt;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    int width = 0, height = 0, subsampling = 0, colourSpace = 0;
    if (tjDecompressHeader3(handle, data, size, &width, &height, &subsampling, &colourSpace) != 0)
        return std::nullopt;
    if (colourSpace == TJCS_CMYK || colourSpace == TJCS_YCCK)
        return std::nullopt;
    // Four bytes per pixel, multiplied in 64 bits so that large sides cannot overflow an int: 4000
    // x 3000 needs 48,000,000 bytes.
    if (std::int64_t{width} * height * 4 > maxBytes)
        return std::nullopt;
    const JpegMetadata metadata = readJpegMetadata(bytes);
    const auto space = colourSpaceNeedingNoConversion(metadata.iccProfile);
    if (!space)
        return std::nullopt;

    QImage stored(width, height, QImage::Format_RGB32);
    if (stored.isNull())
        return std::nullopt;
    // Warnings (stray bytes some cameras write) leave a whole picture, and Qt's reader takes them.
    if (tjDecompress2(handle, data, size, stored.bits(), width, static_cast<int>(stored.bytesPerLine()), height, TJPF_BGRX, 0) != 0
        && tjGetErrorCode(handle) != TJERR_WARNING)
        return std::nullopt;
    if (space->isValid())
        stored.setColorSpace(*space);
    return uprightForExifOrientation(std::move(stored), metadata.exifOrientation);
}

} // namespace media
