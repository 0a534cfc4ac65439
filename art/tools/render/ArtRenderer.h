#pragma once

#include "ArtKind.h"
#include "ArtPicture.h"

#include <QRectF>
#include <QSize>
#include <QString>

#include <vector>

class SvgPicture;
struct DeviceFolder;

// Makes the bundle's pictures of one source in memory, each kind at the sizes and in the file
// format the application expects of it, and holds them to their kind's rules. Writing them is
// the caller's part, so that the rules can be tried without files.
class ArtRenderer {
public:
    struct Made {
        std::vector<ArtPicture> pictures;
        // "" when every picture was made; else one line naming the source and what is wrong.
        QString problem;
    };

    // interface: NAME.png at the source's size in points and NAME@2x.png at twice that.
    // background: a 320 x 480 wallpaper as <device>/backgrounds/NAME.jpg; the tablet's covers its
    //   screen with the aspect kept, unless tabletSource (768 x 1024) draws it instead.
    // frame: a full-screen (320 x 480) or band (320 x 270) frame as <device>/frames/NAME.png.
    // decoration: <device>/decorations/NAME.png at the device's scale.
    // icon: the desktop's application icon of a square source, hicolor/<size>/apps/NAME.png and
    //   hicolor/scalable/apps/NAME.svg (DesktopIcon).
    static Made make(ArtKind kind, const SvgPicture& source, const SvgPicture* tabletSource = nullptr);

private:
    static Made makeInterface(const SvgPicture& source);
    static Made makeBackground(const SvgPicture& source, const SvgPicture* tabletSource);
    static Made makeFrame(const SvgPicture& source);
    static Made makeDecoration(const SvgPicture& source);
    static Made makeIcon(const SvgPicture& source);

    // Renders and checks one picture into made; false (with made's problem set) when it failed.
    static bool add(Made& made, ArtKind kind, const SvgPicture& picture, QSize pixels, const QRectF& target,
                    ArtPicture::Format format, const QString& bundlePath);
    static bool add(Made& made, ArtKind kind, const SvgPicture& picture, QSize pixels, ArtPicture::Format format,
                    const QString& bundlePath);
    static QString devicePath(const DeviceFolder& device, const QString& kindFolder, const QString& fileName);
};
