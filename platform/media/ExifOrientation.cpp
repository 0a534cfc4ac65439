/*
 * Maps each orientation number to a mirroring, a clockwise quarter turn or both.
 */
#include "platform/media/ExifOrientation.h"

#include <QTransform>

#include <utility>

namespace media {

QImage uprightForExifOrientation(QImage stored, int orientation)
{
    switch (orientation) {
    case 2: return std::move(stored).mirrored(true, false);
    case 3: return std::move(stored).mirrored(true, true);
    case 4: return std::move(stored).mirrored(false, true);
    // The flip and the turn together swap the axes: the pixel at (x, y) ends at (y, x).
    case 5: return std::move(stored).mirrored(false, true).transformed(QTransform().rotate(90));
    case 6: return stored.transformed(QTransform().rotate(90));
    case 7: return std::move(stored).mirrored(true, false).transformed(QTransform().rotate(90));
    case 8: return stored.transformed(QTransform().rotate(270));
    default: return stored;
    }
}

} // namespace media
