#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// One picture a source makes, still in memory: where in the bundle it goes and how it is stored.
struct ArtPicture {
    enum class Format {
        Png,
        Jpeg,
        // Kept a drawing (the scalable icon): document holds it and image is null.
        Svg,
    };

    // Relative to the bundle folder, e.g. "iphone/frames/NAME.png".
    QString bundlePath;
    QImage image;
    Format format = Format::Png;
    QByteArray document;
};
