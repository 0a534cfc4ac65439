#pragma once

#include "platform/media/JpegMetadata.h"

#include <QImage>
#include <QSize>

#include <optional>
#include <string_view>

namespace media {

// Shrink-on-load for JPEG through libturbojpeg: a DCT-scaled decode straight into Format_RGB32's
// memory layout, an area filter to the exact size, then the EXIF orientation and the embedded
// colour profile (both of which the bare decode ignores). The bytes must outlive the reader.
class JpegThumbnailReader {
public:
    explicit JpegThumbnailReader(std::string_view bytes);

    // False when the header is unreadable or the colour space cannot be decoded to RGB (CMYK,
    // YCCK): such pictures are left to the general reader.
    bool canRead() const { return canRead_; }
    // The size with the stored orientation applied.
    QSize uprightSize() const;

    // target is upright and no larger than uprightSize(). Null when the data is cut off or
    // corrupt: every warning of the decoder counts as a failure.
    std::optional<QImage> readUprightSize(QSize target) const;

private:
    bool swapsAxes() const { return metadata_.exifOrientation >= 5; }
    QSize decodedSizeFor(QSize storedTarget) const;
    QImage decodedInto(uchar* memory, QSize size) const;

    std::string_view bytes_;
    QSize stored_;
    JpegMetadata metadata_;
    bool canRead_ = false;
};

} // namespace media
