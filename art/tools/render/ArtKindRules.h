#pragma once

#include "ArtKind.h"

#include <QImage>
#include <QSizeF>
#include <QString>

// The rules each kind of source keeps beyond the SVG ones: the canvas sizes the application lays
// the pictures out for, and what their pixels must be. Each check answers "" when kept, else why not.
class ArtKindRules {
public:
    static constexpr QSizeF kScreenPoints{320, 480};
    static constexpr QSizeF kBandPoints{320, 270};
    static constexpr QSizeF kTabletPoints{768, 1024};

    static QString sizeProblem(ArtKind kind, QSizeF points);
    // A background's own tablet drawing fills the tablet's screen.
    static QString tabletSizeProblem(QSizeF points);
    // picture in Format_ARGB32_Premultiplied, as rendered.
    static QString pixelProblem(ArtKind kind, const QImage& picture);

    // A band frame covers a band of the screen rather than all of it.
    static bool isBandFrame(QSizeF points) { return points == kBandPoints; }
};
