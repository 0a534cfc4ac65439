#pragma once

#include "SvgPicture.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <array>

// The desktop's application icon drawn from a square source: PNG files at the icon theme's sizes
// and the drawing itself for the scalable size. Each is inset a little and has rounded corners,
// as the About screen shows the same source, since desktops do not round an application's icon.
class DesktopIcon {
public:
    // The icon theme's sizes the build installs (PINDREL_ICON_SIZES of the top CMakeLists.txt).
    static constexpr std::array kSizes{PINDREL_ICON_SIZES};

    // Inside the output folder, as the hicolor theme lays them out.
    static QString pngPath(const QString& name, int size);
    static QString svgPath(const QString& name);

    // The icon at size x size pixels.
    static SvgPicture::Rendered render(const SvgPicture& source, int size);
    // The scalable icon: the source's drawing inside the same inset and corners. Empty when the
    // source's text has no root element to take the drawing from.
    static QByteArray scalable(const SvgPicture& source);

private:
    // The inset square the source is drawn into on a canvas of side x side.
    static QRectF drawnArea(double side, bool wholePixels);
    static double cornerRadius(const QRectF& area);
};
