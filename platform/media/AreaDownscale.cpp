/*
 * Feeds an image row by row, top to bottom, through the streaming filter; a null filter gives a
 * null image.
 */
#include "platform/media/AreaDownscale.h"

#include "platform/media/StreamingAreaDownscale.h"

#include <QColorSpace>

namespace media {

QImage areaDownscaled(const QImage& source, QSize target)
{
    if (source.size() == target)
        return source;
    StreamingAreaDownscale filter(source.size(), target, source.format());
    if (filter.isNull())
        return {};
    for (int y = 0; y < source.height(); ++y)
        filter.addRow(source.constScanLine(y));
    QImage result = filter.takeResult();
    // The filter was given only sizes and format, so the colour space is carried over here.
    result.setColorSpace(source.colorSpace());
    return result;
}

} // namespace media
