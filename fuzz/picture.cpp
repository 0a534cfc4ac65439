// Any bytes as a picture: decoded whole, at a reduced size and for its size alone, as the photo
// picker, the thumbnails and the package pictures do.
#include "fuzz/FuzzFolder.h"
#include "fuzz/LargePicture.h"
#include "platform/media/Image.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using media::Image;
    const std::string bytes(bytesOf(data, size));
    if (mayDeclareLargePicture(bytes))
        return 0;
    const auto header = Image::pixelSizeOfData(bytes);
    const auto whole = Image::fromData(bytes);
    // A JPEG or PNG that decodes has a header that tells its upright size. (Qt's GIF reader may
    // report a size its decoded picture does not have; no decoder of ours is involved there.)
    const bool jpegOrPng = bytes.rfind("\xff\xd8\xff", 0) == 0 || bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0;
    if (whole && jpegOrPng && (!header || *header != whole->pixelSize()))
        std::abort();
    if (auto small = Image::thumbnailFromData(bytes, 40)) {
        if (std::max(small->pixelWidth(), small->pixelHeight()) > 40 || small->pixelWidth() < 1 || small->pixelHeight() < 1)
            std::abort();
    }
    if (auto exact = Image::fromDataAtPixelSize(bytes, {17, 9}); exact && exact->pixelSize() != Image::PixelSize{17, 9})
        std::abort();
    return 0;
}
