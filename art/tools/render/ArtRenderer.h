#pragma once

#include <QImage>
#include <QString>

class SvgPicture;
struct DeviceFolder;

// Makes the bundle's pictures from the art sources, each kind at the sizes and in the file
// format the application expects of it. Every operation answers "" when all its pictures were
// written, else one line naming the source and what is wrong with it.
class ArtRenderer {
public:
    explicit ArtRenderer(QString bundleFolder) : bundleFolder_(std::move(bundleFolder)) {}

    // NAME.png at the source's size in points and NAME@2x.png at twice that.
    QString renderInterface(const QString& source) const;
    // A 320 x 480 wallpaper as <device>/backgrounds/NAME.jpg; the tablet's covers its screen with
    // the aspect kept, unless tabletSource (768 x 1024, may be empty) draws it instead.
    QString renderBackground(const QString& source, const QString& tabletSource) const;
    // A full-screen (320 x 480) or band (320 x 270) frame as <device>/frames/NAME.png.
    QString renderFrame(const QString& source) const;
    // <device>/decorations/NAME.png at the device's scale.
    QString renderDecoration(const QString& source) const;

private:
    static QString renderTabletBackground(const SvgPicture& picture, const QString& tabletSource, const QString& path);
    static QString writeBackground(const SvgPicture& picture, QSize pixels, const QRectF& target, const QString& path);
    QString devicePath(const DeviceFolder& device, const QString& kindFolder, const QString& fileName) const;

    QString bundleFolder_;
};
