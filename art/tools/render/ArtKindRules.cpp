/*
 * Judges a source at two moments: its canvas size in points before anything is drawn, and its
 * rendered pixels afterwards. A kind without a rule leaves the switch and gets the empty string,
 * which means the rule is kept. Both pixel checks rest on one count of alpha values below a limit.
 */
#include "ArtKindRules.h"

namespace {

QString pointsText(QSizeF size)
{
    return QStringLiteral("%1 x %2 points").arg(size.width()).arg(size.height());
}

QString mustBe(const QString& expected, QSizeF points)
{
    return "must be " + expected + ", not " + pointsText(points);
}

// Reads each row as 32-bit QRgb values, so the picture must be in a 32-bit ARGB format.
qsizetype pixelsWithAlphaBelow(const QImage& premultiplied, int alpha)
{
    qsizetype count = 0;
    for (int y = 0; y < premultiplied.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x)
            count += qAlpha(row[x]) < alpha ? 1 : 0;
    }
    return count;
}

// The application draws a wallpaper under everything and never clears what is behind it.
QString opaqueProblem(const QImage& picture)
{
    qsizetype seeThrough = pixelsWithAlphaBelow(picture, 255);
    if (seeThrough == 0)
        return {};
    return QStringLiteral("is not opaque: %1 of its pixels at %2 x %3 are see-through (fill the whole canvas)")
        .arg(seeThrough)
        .arg(picture.width())
        .arg(picture.height());
}

// The user's photo shows only through the frame's fully transparent pixels.
QString windowProblem(const QImage& picture)
{
    // Alpha below 1 means exactly 0: a single such pixel is enough, while a half-transparent one
    // (alpha 128) does not count as a window.
    if (pixelsWithAlphaBelow(picture, 1) > 0)
        return {};
    return QStringLiteral("has no fully transparent window for the photo");
}

} // namespace

QString ArtKindRules::sizeProblem(ArtKind kind, QSizeF points)
{
    switch (kind) {
    case ArtKind::Background:
        // QSizeF compares with a small tolerance, so rounding noise in a parsed size does not
        // refuse a source. The icon's test below compares two doubles exactly.
        return points == kScreenPoints ? QString() : mustBe(pointsText(kScreenPoints), points);
    case ArtKind::Frame:
        if (points == kScreenPoints || points == kBandPoints)
            return {};
        return mustBe(pointsText(kScreenPoints) + " (full screen) or " + pointsText(kBandPoints) + " (band)", points);
    case ArtKind::Icon:
        return points.width() == points.height() ? QString() : "must be square, not " + pointsText(points);
    case ArtKind::Interface:
    case ArtKind::Decoration:
        break;
    }
    return {};
}

QString ArtKindRules::tabletSizeProblem(QSizeF points)
{
    return points == kTabletPoints ? QString() : mustBe(pointsText(kTabletPoints), points);
}

QString ArtKindRules::pixelProblem(ArtKind kind, const QImage& picture)
{
    switch (kind) {
    case ArtKind::Background:
        return opaqueProblem(picture);
    case ArtKind::Frame:
        return windowProblem(picture);
    case ArtKind::Interface:
    case ArtKind::Decoration:
    case ArtKind::Icon:
        break;
    }
    return {};
}
