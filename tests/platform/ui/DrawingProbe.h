#pragma once

// Helpers of the picture, text and control tests: the build's own bundle (for its fonts) and
// pixels of views drawn at scale 2.

#include "platform/base/Bundle.h"
#include "platform/media/Image.h"
#include "platform/media/ImagePixels.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/View.h"

#include <QBuffer>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace probe {

// Points the main bundle at the build's bundle while it lives.
class BuildBundle {
public:
    BuildBundle() : saved_(base::Bundle::mainBundle().resourcePath())
    {
        base::Bundle::mainBundle().setResourcePath(folder());
    }
    ~BuildBundle() { base::Bundle::mainBundle().setResourcePath(saved_); }
    BuildBundle(const BuildBundle&) = delete;
    BuildBundle& operator=(const BuildBundle&) = delete;

private:
    static std::string folder() { return PINDREL_BUILD_BUNDLE_DIR; }

    std::string saved_;
};

// The view (its bounds) drawn over white into a picture of its size at the scale.
inline QImage drawnOverWhite(ui::View& view, float scale = 2)
{
    ui::ImageContext picture(view.bounds().size, true, scale);
    picture.context().fillRect({{0, 0}, view.bounds().size}, ui::Color::white());
    view.renderInContext(picture.context());
    return picture.image().pixels().image;
}

// The smallest rectangle holding every pixel that is not white.
inline QRect inkBounds(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xffffff) != 0xffffff)
                ink = ink.united(QRect(x, y, 1, 1));
        }
    }
    return ink;
}

// A real picture: the QImage encoded as PNG and decoded again, at the scale.
inline media::Image pictureOf(const QImage& pixels, float scale = 1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixels.save(&buffer, "PNG");
    return *media::Image::fromData(bytes.toStdString(), scale);
}

inline media::Image filledPicture(int width, int height, QColor colour, float scale = 1)
{
    QImage pixels(width, height, QImage::Format_ARGB32);
    pixels.fill(colour);
    return pictureOf(pixels, scale);
}

} // namespace probe
