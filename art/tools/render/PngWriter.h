#pragma once

#include <QByteArray>
#include <QImage>

// PNG encoding through libdeflate with the "up" filter on every row: several times faster than
// Qt's writer at its default setting for files only a little larger, which keeps the art step of
// the build short. Opaque pictures are written without an alpha channel.
class PngWriter {
public:
    // Empty when the image is null.
    static QByteArray encode(const QImage& image);
};
