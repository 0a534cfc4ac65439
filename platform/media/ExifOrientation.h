#pragma once

#include <QImage>

namespace media {

// The stored pixels turned and mirrored as EXIF orientation 1-8 says they are shown; any other
// value leaves them as they are.
QImage uprightForExifOrientation(QImage stored, int orientation);

} // namespace media
