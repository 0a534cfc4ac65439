// Any bytes as a picture file that a thumbnail is made of, as a background and as a frame.
#include "common/ThumbnailMaker.h"
#include "fuzz/FuzzFolder.h"
#include "fuzz/LargePicture.h"
#include "platform/base/Log.h"
#include "platform/media/Image.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

void checkThumbnail(const FuzzFolder& folder, ThumbnailMaker::Kind kind, const std::string& picture)
{
    ThumbnailMaker maker(kind, folder.path() + "/thumbnails", false, ThumbnailMaker::Write::Unflushed);
    maker.make(picture);
    // What is written is a picture no larger than the largest thumbnail, or nothing.
    const auto written = folder.names("thumbnails");
    if (written.empty())
        return;
    auto thumbnail = media::Image::fromFile(folder.path() + "/thumbnails/picture");
    if (written.size() != 1 || !thumbnail || std::max(thumbnail->pixelWidth(), thumbnail->pixelHeight()) > 150)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzFolder folder;
    static const bool quiet = [] {
        base::Log::setSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    if (mayDeclareLargePicture(std::string(bytesOf(data, size))))
        return 0;
    for (auto kind : {ThumbnailMaker::Kind::Background, ThumbnailMaker::Kind::Frame}) {
        folder.clear();
        std::filesystem::create_directory(folder.path() + "/thumbnails");
        checkThumbnail(folder, kind, folder.write("picture", bytesOf(data, size)));
    }
    return 0;
}
