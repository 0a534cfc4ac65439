/*
 * Turns one parsed source into pictures in memory, at sizes that depend on its kind. make checks
 * the canvas size and hands over to one function per kind; apart from the icon's, which uses
 * DesktopIcon, these loop over their variants and pass each to add, which renders, checks the
 * pixels and appends. The first failure ends the work with a problem and no pictures, so a caller
 * never gets part of a set.
 */
#include "ArtRenderer.h"

#include "ArtKindRules.h"
#include "DesktopIcon.h"
#include "DeviceFolder.h"
#include "SvgPicture.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// Drops the folder and only the last suffix: "art/a.b.svg" gives "a.b".
QString pictureName(const SvgPicture& source)
{
    return QFileInfo(source.path()).completeBaseName();
}

QString described(const SvgPicture& source, const QString& problem)
{
    return source.path() + ": " + problem;
}

ArtRenderer::Made failed(const SvgPicture& source, const QString& problem)
{
    return {{}, described(source, problem)};
}

// Each side is rounded to the nearest pixel by itself: 25 x 33 points at 1.5 are 37.5 x 49.5,
// which gives 38 x 50.
QSize scaledPixels(QSizeF points, double scale)
{
    return {int(std::lround(points.width() * scale)), int(std::lround(points.height() * scale))};
}

// The canvas scaled uniformly to cover the picture, centred; the overflow is cropped.
QRectF coverTarget(QSizeF canvas, QSize picture)
{
    // The larger ratio wins, so neither side falls short. A 320 x 480 canvas on 768 x 1024 has the
    // ratios 2.4 and about 2.13; 2.4 makes it 768 x 1152, placed at y = -64, which crops 64 pixels
    // at the top and at the bottom.
    double scale = std::max(picture.width() / canvas.width(), picture.height() / canvas.height());
    QSizeF covered = canvas * scale;
    return {QPointF((picture.width() - covered.width()) / 2, (picture.height() - covered.height()) / 2), covered};
}

} // namespace

ArtRenderer::Made ArtRenderer::make(ArtKind kind, const SvgPicture& source, const SvgPicture* tabletSource)
{
    // Must come before the kinds' own functions, which rely on it: makeFrame takes any size but
    // the band's for a full screen, and the icon is drawn into a square.
    QString sizeProblem = ArtKindRules::sizeProblem(kind, source.pointSize());
    if (!sizeProblem.isEmpty())
        return failed(source, sizeProblem);
    switch (kind) {
    case ArtKind::Interface:
        return makeInterface(source);
    case ArtKind::Background:
        return makeBackground(source, tabletSource);
    case ArtKind::Frame:
        return makeFrame(source);
    case ArtKind::Icon:
        return makeIcon(source);
    case ArtKind::Decoration:
        break;
    }
    return makeDecoration(source);
}

ArtRenderer::Made ArtRenderer::makeInterface(const SvgPicture& source)
{
    Made made;
    const struct {
        double scale;
        const char* suffix;
    } variants[] = {{1, ""}, {2, "@2x"}};
    for (const auto& variant : variants) {
        QString path = pictureName(source) + variant.suffix + ".png";
        if (!add(made, ArtKind::Interface, source, scaledPixels(source.pointSize(), variant.scale), ArtPicture::Format::Png,
                 path))
            break;
    }
    return made;
}

ArtRenderer::Made ArtRenderer::makeBackground(const SvgPicture& source, const SvgPicture* tabletSource)
{
    // Checked ahead of the loop, so that a wrong tablet size is reported under the tablet source's
    // own path before any picture is rendered. Other kinds ignore a tablet source.
    if (tabletSource) {
        QString tabletProblem = ArtKindRules::tabletSizeProblem(tabletSource->pointSize());
        if (!tabletProblem.isEmpty())
            return failed(*tabletSource, tabletProblem);
    }
    Made made;
    QString fileName = pictureName(source) + ".jpg";
    for (const DeviceFolder& device : deviceFolders()) {
        QString path = devicePath(device, QStringLiteral("backgrounds"), fileName);
        // add names this source when it fails. A 768 x 1024 tablet drawing fits the tablet's
        // background at scale 1, so coverTarget then crops nothing.
        const SvgPicture& drawn = device.tablet && tabletSource ? *tabletSource : source;
        // The phone's drawing is stretched onto the phone's screens, which have its aspect.
        QRectF target = device.tablet ? coverTarget(drawn.pointSize(), device.background)
                                      : QRectF(QPointF(0, 0), QSizeF(device.background));
        if (!add(made, ArtKind::Background, drawn, device.background, target, ArtPicture::Format::Jpeg, path))
            break;
    }
    return made;
}

ArtRenderer::Made ArtRenderer::makeFrame(const SvgPicture& source)
{
    Made made;
    QString fileName = pictureName(source) + ".png";
    bool band = ArtKindRules::isBandFrame(source.pointSize());
    for (const DeviceFolder& device : deviceFolders()) {
        QString path = devicePath(device, QStringLiteral("frames"), fileName);
        // The frame is stretched to the device's size. On the tablet a band grows 2.4 times both
        // ways (320 x 270 to 768 x 648), but a full frame 2.4 times across and only 2 times down
        // (320 x 480 to 768 x 960).
        if (!add(made, ArtKind::Frame, source, band ? device.bandFrame : device.fullFrame, ArtPicture::Format::Png, path))
            break;
    }
    return made;
}

ArtRenderer::Made ArtRenderer::makeDecoration(const SvgPicture& source)
{
    Made made;
    QString fileName = pictureName(source) + ".png";
    for (const DeviceFolder& device : deviceFolders()) {
        QString path = devicePath(device, QStringLiteral("decorations"), fileName);
        // A 100 x 60 point source becomes 100 x 60, 200 x 120 and 150 x 90 pixels.
        if (!add(made, ArtKind::Decoration, source, scaledPixels(source.pointSize(), device.decorationScale),
                 ArtPicture::Format::Png, path))
            break;
    }
    return made;
}

ArtRenderer::Made ArtRenderer::makeIcon(const SvgPicture& source)
{
    Made made;
    QString name = pictureName(source);
    for (int size : DesktopIcon::kSizes) {
        // Goes round add, which loses no check, since pixelProblem has no rule for icons.
        auto rendered = DesktopIcon::render(source, size);
        if (!rendered.problem.isEmpty())
            return failed(source, rendered.problem);
        made.pictures.push_back({DesktopIcon::pngPath(name, size), std::move(rendered.image), ArtPicture::Format::Png, {}});
    }
    QByteArray document = DesktopIcon::scalable(source);
    if (document.isEmpty())
        return failed(source, QStringLiteral("has no root element to make the scalable icon of"));
    made.pictures.push_back({DesktopIcon::svgPath(name), {}, ArtPicture::Format::Svg, std::move(document)});
    return made;
}

bool ArtRenderer::add(Made& made, ArtKind kind, const SvgPicture& picture, QSize pixels, const QRectF& target,
                      ArtPicture::Format format, const QString& bundlePath)
{
    auto rendered = picture.render(pixels, target);
    // The pixel rules are asked only after a successful render, because a failed one carries a
    // null image.
    QString problem = rendered.problem.isEmpty() ? ArtKindRules::pixelProblem(kind, rendered.image) : rendered.problem;
    if (!problem.isEmpty()) {
        // Replaces the whole result, pictures already added included, so the loops only need to
        // break and return made.
        made = failed(picture, problem);
        return false;
    }
    made.pictures.push_back({bundlePath, std::move(rendered.image), format, {}});
    return true;
}

bool ArtRenderer::add(Made& made, ArtKind kind, const SvgPicture& picture, QSize pixels, ArtPicture::Format format,
                      const QString& bundlePath)
{
    return add(made, kind, picture, pixels, QRectF(QPointF(0, 0), QSizeF(pixels)), format, bundlePath);
}

QString ArtRenderer::devicePath(const DeviceFolder& device, const QString& kindFolder, const QString& fileName)
{
    return device.name + "/" + kindFolder + "/" + fileName;
}
