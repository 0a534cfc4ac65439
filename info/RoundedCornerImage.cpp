/*
 * Redraws a picture through a rounded clipping path into a context of the same size and scale. The
 * clip must be set before drawing, as it affects only what is drawn afterwards.
 */
#include "info/RoundedCornerImage.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/Path.h"

media::Image RoundedCornerImage::roundedCornerImage(const media::Image& image, float cornerSize, float borderSize)
{
    ui::Size size{image.width(), image.height()};
    ui::ImageContext picture(size, false, image.scale());
    ui::GraphicsContext& context = picture.context();
    // For a 60 by 60 picture and a border of 2 the clip starts at {2, 2} and measures 56 by 56.
    // The picture is not shrunk; its edge is cut away.
    ui::Rect inside{{borderSize, borderSize}, {size.width - 2 * borderSize, size.height - 2 * borderSize}};
    context.clipToPath(ui::Path::roundedRect(inside, cornerSize));
    context.drawImage(image, {{0, 0}, size});
    return picture.image();
}
