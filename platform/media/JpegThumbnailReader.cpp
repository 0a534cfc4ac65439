#include "platform/media/JpegThumbnailReader.h"

#include "platform/media/ExifOrientation.h"
#include "platform/media/StreamingAreaDownscale.h"

#include <QColorSpace>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace media {

namespace {

// Rows asked of the decoder in one go: enough to spare call overhead, few enough to stay small.
constexpr int kRowsPerRead = 4;

int scaledUp(int length, int eighths)
{
    return static_cast<int>((std::int64_t{length} * eighths + 7) / 8);
}

// The smallest DCT scaling (in eighths) that still gives at least the target on both sides.
int eighthsFor(QSize stored, QSize target)
{
    int eighths = 1;
    while (eighths < 8 && (scaledUp(stored.width(), eighths) < target.width() || scaledUp(stored.height(), eighths) < target.height()))
        ++eighths;
    return eighths;
}

} // namespace

JpegThumbnailReader::JpegThumbnailReader(std::string_view bytes) : decoder_(bytes)
{
    if (!decoder_.hasHeader() || !decoder_.decodesToRgb())
        return;
    metadata_ = readJpegMetadata(bytes);
    canRead_ = true;
}

QSize JpegThumbnailReader::uprightSize() const
{
    return swapsAxes() ? decoder_.storedSize().transposed() : decoder_.storedSize();
}

// Feeds every decoded row to filter; false on any error or warning of the decoder.
bool JpegThumbnailReader::decodedRowsInto(StreamingAreaDownscale& filter, int decodedWidth)
{
    const int rowsPerRead = std::max(kRowsPerRead, decoder_.rowsPerRead());
    const std::size_t rowBytes = std::size_t{4} * static_cast<std::size_t>(decodedWidth);
    std::vector<uchar> buffer(rowBytes * static_cast<std::size_t>(rowsPerRead));
    std::vector<uchar*> rows(static_cast<std::size_t>(rowsPerRead));
    for (int i = 0; i < rowsPerRead; ++i)
        rows[static_cast<std::size_t>(i)] = buffer.data() + rowBytes * static_cast<std::size_t>(i);
    while (!filter.isComplete()) {
        const int read = decoder_.readRows(rows.data(), rowsPerRead);
        if (read == 0)
            return false;
        for (int i = 0; i < read; ++i)
            filter.addRow(rows[static_cast<std::size_t>(i)]);
    }
    return decoder_.finish();
}

std::optional<QImage> JpegThumbnailReader::readUprightSize(QSize target)
{
    if (!canRead_)
        return std::nullopt;
    canRead_ = false;  // the decoder runs through its stream once
    const QSize storedTarget = swapsAxes() ? target.transposed() : target;
    // libjpeg's own sizes for the scaled decode, whatever the rounding above assumed.
    const QSize decodedSize = decoder_.startScaled(eighthsFor(decoder_.storedSize(), storedTarget));
    if (decodedSize.isEmpty())
        return std::nullopt;
    StreamingAreaDownscale filter(decodedSize, storedTarget, QImage::Format_RGB32);
    if (filter.isNull() || !decodedRowsInto(filter, decodedSize.width()))
        return std::nullopt;
    QImage image = uprightForExifOrientation(filter.takeResult(), metadata_.exifOrientation);
    // Only tagged here; the caller converts to sRGB once the picture is small.
    const std::string& profile = metadata_.iccProfile;
    if (!profile.empty()) {
        const QColorSpace space = QColorSpace::fromIccProfile(QByteArray(profile.data(), static_cast<qsizetype>(profile.size())));
        if (space.isValid())
            image.setColorSpace(space);
    }
    return image;
}

} // namespace media
