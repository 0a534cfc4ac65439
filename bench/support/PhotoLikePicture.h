#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace benchsupport {

// Pictures with the texture of a camera photo (soft shapes at several sizes, edges and grain), so
// that their JPEG files have a photo's size and decode cost. Made without Qt, so that many can be
// made on several threads before the application starts.
class PhotoLikePicture {
public:
    PhotoLikePicture(int width, int height, unsigned seed);

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows of B, G, R, X bytes (Qt's RGB32 order on little-endian).
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    std::string jpeg(int quality) const;
    // The picture scaled down by whole-pixel box averages to width x height, as JPEG.
    std::string thumbnailJpeg(int width, int height, int quality) const;

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

} // namespace benchsupport
