#pragma once

#include <QImage>

#include <string>

namespace benchsupport {

// libpng as the yardstick beside our PNG writer: RGB32 rows written as they are (BGR order, the
// fourth byte dropped) into memory, at a zlib level with a set of row filters. Empty when libpng
// fails.
std::string libpngData(const QImage& image, int level, int filters);

} // namespace benchsupport
