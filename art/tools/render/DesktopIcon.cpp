/*
 * Makes the same inset, rounded icon in two ways. render draws the source into a transparent
 * square and cuts the corners with a mask image; scalable copies the source's markup into a new
 * SVG document whose clip path and transforms do the same. Both take their geometry from drawnArea
 * and cornerRadius, and differ only in that the bitmap's inset is a whole number of pixels.
 */
#include "DesktopIcon.h"

#include <QPainter>
#include <QXmlStreamReader>

#include <cmath>

namespace {

// The About screen rounds its 57-point icon by 10 points.
constexpr double kCornerShare = 10.0 / 57.0;
// Themes leave a little room around application icons; a sixteenth keeps a pixel at 16 px.
constexpr double kInsetShare = 1.0 / 16.0;
// Ends up in one document with the source's own ids, so it must differ from all of them.
const QString kCornersId = QStringLiteral("desktop-icon-corners");

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// The wrapper declares the SVG namespace itself, so a default declaration of the source is left
// out rather than written twice. Prefixed ones are kept because the copied body may still use
// them.
QString namespaceAttributes(const QXmlStreamNamespaceDeclarations& declarations)
{
    QString attributes = QStringLiteral(" xmlns=\"http://www.w3.org/2000/svg\"");
    for (const QXmlStreamNamespaceDeclaration& declaration : declarations) {
        if (!declaration.prefix().isEmpty())
            attributes += QStringLiteral(" xmlns:%1=\"%2\"").arg(declaration.prefix(), declaration.namespaceUri());
    }
    return attributes;
}

} // namespace

QString DesktopIcon::pngPath(const QString& name, int size)
{
    return QStringLiteral("hicolor/%1x%1/apps/%2.png").arg(size).arg(name);
}

QString DesktopIcon::svgPath(const QString& name)
{
    return QStringLiteral("hicolor/scalable/apps/%1.svg").arg(name);
}

SvgPicture::Rendered DesktopIcon::render(const SvgPicture& source, int size)
{
    QRectF area = drawnArea(size, true);
    auto rendered = source.render(QSize(size, size), area);
    if (!rendered.problem.isEmpty())
        return rendered;
    // Drawn over the whole picture: a shape drawn in DestinationIn leaves what is outside it alone.
    QImage corners(rendered.image.size(), QImage::Format_ARGB32_Premultiplied);
    corners.fill(Qt::transparent);
    {
        QPainter painter(&corners);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Only the mask's alpha counts, so any opaque colour would do.
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(area, cornerRadius(area), cornerRadius(area));
    }
    {
        QPainter painter(&rendered.image);
        // Multiplies the icon by the mask's alpha: antialiased corner pixels fade and everything
        // outside the area is cleared.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, corners);
    }
    return rendered;
}

QByteArray DesktopIcon::scalable(const SvgPicture& source)
{
    const QString text = QString::fromUtf8(source.data());
    // Reads the QString rather than the bytes, so that characterOffset can serve as an index into
    // text.
    QXmlStreamReader reader(text);
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    if (!reader.isStartElement())
        return {};
    const qsizetype bodyStart = reader.characterOffset();
    const qsizetype bodyEnd = text.lastIndexOf(QStringLiteral("</svg>"));
    // A self-closing root has no end tag: lastIndexOf gives -1 and the body stays empty.
    const QString body = bodyEnd > bodyStart ? text.mid(bodyStart, bodyEnd - bodyStart) : QString();

    const double side = source.pointSize().width();
    const QRectF area = drawnArea(side, false);
    const QRectF viewBox = source.viewBox();
    const QString sideText = number(side);
    QString document = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    document += QStringLiteral("<svg%1 width=\"%2\" height=\"%2\" viewBox=\"0 0 %2 %2\">\n")
                    .arg(namespaceAttributes(reader.namespaceDeclarations()), sideText);
    document += QStringLiteral("<defs><clipPath id=\"%1\"><rect x=\"%2\" y=\"%2\" width=\"%3\" height=\"%3\" rx=\"%4\"/>"
                               "</clipPath></defs>\n")
                    .arg(kCornersId, number(area.x()), number(area.width()), number(cornerRadius(area)));
    // The inner transforms apply from right to left: the view box's origin moves to 0, the drawing
    // is scaled to the area, then shifted by the inset. For 64 points and a view box of 128 x 128
    // the inset is 4 and the scale 56 / 128 = 0.4375.
    document += QStringLiteral("<g clip-path=\"url(#%1)\"><g transform=\"translate(%2 %2) scale(%3 %4) translate(%5 %6)\">")
                    .arg(kCornersId, number(area.x()), number(area.width() / viewBox.width()),
                         number(area.height() / viewBox.height()), number(-viewBox.x()), number(-viewBox.y()));
    document += body;
    document += QStringLiteral("</g></g>\n</svg>\n");
    return document.toUtf8();
}

// In whole pixels, 16 gives an inset of 1 and a square of 14, and 24 gives 1.5, cut to 1, and a
// square of 22. Below 16 the inset is 0.
QRectF DesktopIcon::drawnArea(double side, bool wholePixels)
{
    // Whole pixels keep a picture's edges sharp.
    double inset = wholePixels ? std::floor(side * kInsetShare) : side * kInsetShare;
    return {inset, inset, side - 2 * inset, side - 2 * inset};
}

double DesktopIcon::cornerRadius(const QRectF& area)
{
    return area.width() * kCornerShare;
}
