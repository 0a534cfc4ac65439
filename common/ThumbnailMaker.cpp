/*
 * Turns pictures into thumbnail files, with size and format chosen by the kind of picture. make
 * reads a picture, gets the longest side from maxPixelSizeFor, then shrinks, encodes and writes
 * it; makeAll runs make for many pictures on a queue. The members are set in the constructor and
 * only read afterwards, which lets the workers share one maker.
 */
#include "common/ThumbnailMaker.h"

#include "common/CommonUtils.h"
#include "common/ImageResize.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/FileManager.h"
#include "platform/base/OperationQueue.h"
#include "platform/base/Path.h"
#include "platform/media/Image.h"

using base::FileManager;
using base::Path;

namespace {

constexpr float kBackgroundJpegQuality = 0.6f;

} // namespace

ThumbnailMaker::ThumbnailMaker(Kind kind, std::string thumbnailFolder, bool doubleDensity, Write write)
    : kind_(kind), thumbnailFolder_(std::move(thumbnailFolder)), doubleDensity_(doubleDensity), write_(write)
{
}

ThumbnailMaker ThumbnailMaker::forBackgrounds(Write write)
{
    return ThumbnailMaker(Kind::Background, Path::join(CommonUtils::backgroundResPath(), "thumbnails"),
                          CommonUtils::isDoubleDensityDisplay(), write);
}

ThumbnailMaker ThumbnailMaker::forFrames(Write write)
{
    return ThumbnailMaker(Kind::Frame, Path::join(CommonUtils::frameResPath(), "thumbnails"),
                          CommonUtils::isDoubleDensityDisplay(), write);
}

int ThumbnailMaker::maxPixelSizeFor(int pictureHeight) const
{
    if (kind_ == Kind::Background)
        return doubleDensity_ ? 300 : 150;
    // A full-screen frame (as high as the screen) gets the larger thumbnail, a band the smaller.
    if (doubleDensity_)
        return pictureHeight == 960 ? 300 : 200;
    // Only an exact height counts: on an ordinary display a frame 480 high gets 150, while one 960
    // high gets 100.
    return pictureHeight == 480 ? 150 : 100;
}

void ThumbnailMaker::make(const std::string& picturePath) const
{
    // Read once: for frames the header gives the height that picks the size, the same bytes the thumbnail.
    auto bytes = FileManager::contentsAtPath(picturePath);
    // Backgrounds leave this at 0, as their size ignores it. A frame whose size cannot be read
    // also keeps 0, but the resize then gives null and nothing is written.
    int height = 0;
    if (kind_ == Kind::Frame && bytes)
        height = media::Image::pixelSizeOfData(*bytes).value_or(media::Image::PixelSize{}).height;
    auto image = ImageResize::resizeImageFromData(bytes, maxPixelSizeFor(height));
    if (!image)
        return;
    // The format follows the kind, not the file name: a background called sky.png gets JPEG data
    // in a thumbnail also called sky.png.
    auto data = kind_ == Kind::Background ? image->jpegData(kBackgroundJpegQuality) : image->pngData();
    if (data)
        write(Path::join(thumbnailFolder_, Path::lastComponent(picturePath)), *data);
}

void ThumbnailMaker::makeAll(const std::vector<std::string>& picturePaths) const
{
    // A single picture is made on the calling thread without setting up a queue, and an empty list
    // does nothing.
    if (picturePaths.size() <= 1) {
        for (const auto& path : picturePaths)
            make(path);
        return;
    }
    base::OperationQueue queue; // as many workers as cores
    for (const auto& path : picturePaths)
        queue.addOperation([this, &path] { make(path); });
    // The operations refer to this maker and to the caller's strings without copying them, so the
    // method must not return before the last one ends.
    queue.waitUntilAllOperationsAreFinished();
}

bool ThumbnailMaker::write(const std::string& path, const std::string& bytes) const
{
    if (write_ == Write::Durable)
        return base::AtomicFile::write(path, bytes);
    return base::AtomicFile::writeUnflushed(path, bytes);
}
