#pragma once

#include "platform/media/JpegMetadata.h"
#include "platform/media/JpegScanlineDecoder.h"

#include <QImage>
#include <QSize>

#include <optional>
#include <string_view>

namespace media {

class StreamingAreaDownscale;

// Shrink-on-load for JPEG: a DCT-scaled decode streamed a few rows at a time through an area
// filter to the exact size, so the decoded picture is never held whole (the extra memory is the
// thumbnail and a few rows), then the EXIF orientation and the embedded colour profile (both of
// which the bare decode ignores). The bytes must outlive the reader. One read a reader.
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
    std::optional<QImage> readUprightSize(QSize target);

private:
    bool swapsAxes() const { return metadata_.exifOrientation >= 5; }
    bool decodedRowsInto(StreamingAreaDownscale& filter, int decodedWidth);

    JpegScanlineDecoder decoder_;
    JpegMetadata metadata_;
    bool canRead_ = false;
};

} // namespace media
