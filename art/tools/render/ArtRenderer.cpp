#include "ArtRenderer.h"

#include "DeviceFolder.h"
#include "PictureFile.h"
#include "SvgPicture.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBackgroundJpegQuality = 90;
const QSizeF kScreenPoints(320, 480);
const QSizeF kBandPoints(320, 270);
const QSizeF kTabletPoints(768, 1024);

QString pictureName(const QString& source)
{
    return QFileInfo(source).completeBaseName();
}

QString described(const QString& source, const QString& problem)
{
    return problem.isEmpty() ? problem : source + ": " + problem;
}

QString pointsText(QSizeF size)
{
    return QStringLiteral("%1 x %2 points").arg(size.width()).arg(size.height());
}

QSize scaledPixels(QSizeF points, double scale)
{
    return {int(std::lround(points.width() * scale)), int(std::lround(points.height() * scale))};
}

// The canvas scaled uniformly to cover the picture, centred; the overflow is cropped.
QRectF coverTarget(QSizeF canvas, QSize picture)
{
    double scale = std::max(picture.width() / canvas.width(), picture.height() / canvas.height());
    QSizeF covered = canvas * scale;
    return {QPointF((picture.width() - covered.width()) / 2, (picture.height() - covered.height()) / 2), covered};
}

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

QString opaqueProblem(const QImage& image)
{
    qsizetype seeThrough = pixelsWithAlphaBelow(image, 255);
    if (seeThrough == 0)
        return {};
    return QStringLiteral("is not opaque: %1 of its pixels at %2 x %3 are see-through (fill the whole canvas)")
        .arg(seeThrough)
        .arg(image.width())
        .arg(image.height());
}

QString windowProblem(const QImage& image)
{
    if (pixelsWithAlphaBelow(image, 1) > 0)
        return {};
    return QStringLiteral("has no fully transparent window for the photo");
}

} // namespace

QString ArtRenderer::devicePath(const DeviceFolder& device, const QString& kindFolder, const QString& fileName) const
{
    return bundleFolder_ + "/" + device.name + "/" + kindFolder + "/" + fileName;
}

QString ArtRenderer::renderInterface(const QString& source) const
{
    auto loaded = SvgPicture::load(source);
    if (!loaded.picture)
        return described(source, loaded.problem);
    const struct {
        double scale;
        const char* suffix;
    } variants[] = {{1, ""}, {2, "@2x"}};
    for (const auto& variant : variants) {
        auto rendered = loaded.picture->render(scaledPixels(loaded.picture->pointSize(), variant.scale));
        QString problem = rendered.problem;
        if (problem.isEmpty())
            problem = PictureFile::writePng(rendered.image, bundleFolder_ + "/" + pictureName(source) + variant.suffix + ".png");
        if (!problem.isEmpty())
            return described(source, problem);
    }
    return {};
}

QString ArtRenderer::renderBackground(const QString& source, const QString& tabletSource) const
{
    auto loaded = SvgPicture::load(source);
    if (!loaded.picture)
        return described(source, loaded.problem);
    if (loaded.picture->pointSize() != kScreenPoints)
        return described(source, "must be " + pointsText(kScreenPoints) + ", not " + pointsText(loaded.picture->pointSize()));
    QString fileName = pictureName(source) + ".jpg";
    for (const DeviceFolder& device : deviceFolders()) {
        QString path = devicePath(device, QStringLiteral("backgrounds"), fileName);
        QString problem = device.tablet
                              ? renderTabletBackground(*loaded.picture, tabletSource, path)
                              : writeBackground(*loaded.picture, device.background, QRectF(QPointF(0, 0), device.background), path);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

QString ArtRenderer::renderTabletBackground(const SvgPicture& picture, const QString& tabletSource, const QString& path)
{
    QSize pixels = kTabletPoints.toSize();
    if (tabletSource.isEmpty())
        return writeBackground(picture, pixels, coverTarget(picture.pointSize(), pixels), path);
    auto tablet = SvgPicture::load(tabletSource);
    if (!tablet.picture)
        return described(tabletSource, tablet.problem);
    if (tablet.picture->pointSize() != kTabletPoints)
        return described(tabletSource,
                         "must be " + pointsText(kTabletPoints) + ", not " + pointsText(tablet.picture->pointSize()));
    return writeBackground(*tablet.picture, pixels, QRectF(QPointF(0, 0), kTabletPoints), path);
}

QString ArtRenderer::writeBackground(const SvgPicture& picture, QSize pixels, const QRectF& target, const QString& path)
{
    auto rendered = picture.render(pixels, target);
    QString problem = rendered.problem.isEmpty() ? opaqueProblem(rendered.image) : rendered.problem;
    if (problem.isEmpty())
        problem = PictureFile::writeJpeg(rendered.image, path, kBackgroundJpegQuality);
    return described(picture.path(), problem);
}

QString ArtRenderer::renderFrame(const QString& source) const
{
    auto loaded = SvgPicture::load(source);
    if (!loaded.picture)
        return described(source, loaded.problem);
    QSizeF points = loaded.picture->pointSize();
    if (points != kScreenPoints && points != kBandPoints)
        return described(source, "must be " + pointsText(kScreenPoints) + " (full screen) or " + pointsText(kBandPoints) +
                                     " (band), not " + pointsText(points));
    QString fileName = pictureName(source) + ".png";
    for (const DeviceFolder& device : deviceFolders()) {
        auto rendered = loaded.picture->render(points == kScreenPoints ? device.fullFrame : device.bandFrame);
        QString problem = rendered.problem.isEmpty() ? windowProblem(rendered.image) : rendered.problem;
        if (problem.isEmpty())
            problem = PictureFile::writePng(rendered.image, devicePath(device, QStringLiteral("frames"), fileName));
        if (!problem.isEmpty())
            return described(source, problem);
    }
    return {};
}

QString ArtRenderer::renderDecoration(const QString& source) const
{
    auto loaded = SvgPicture::load(source);
    if (!loaded.picture)
        return described(source, loaded.problem);
    QString fileName = pictureName(source) + ".png";
    for (const DeviceFolder& device : deviceFolders()) {
        auto rendered = loaded.picture->render(scaledPixels(loaded.picture->pointSize(), device.decorationScale));
        QString problem = rendered.problem;
        if (problem.isEmpty())
            problem = PictureFile::writePng(rendered.image, devicePath(device, QStringLiteral("decorations"), fileName));
        if (!problem.isEmpty())
            return described(source, problem);
    }
    return {};
}
