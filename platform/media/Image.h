#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace media {

// A decoded picture: pixels (premultiplied ARGB or opaque RGB, in sRGB) with a scale, so that its
// size in points is its pixel size divided by the scale. Cheap to copy (pixels are shared).
class Image {
public:
    struct PixelSize {
        int width = 0;
        int height = 0;
        bool operator==(const PixelSize&) const = default;
    };

    Image();
    ~Image();
    Image(const Image&);
    Image& operator=(const Image&);
    Image(Image&&) noexcept;
    Image& operator=(Image&&) noexcept;

    // Decodes by content, never by file name; the stored orientation is applied and embedded colour
    // profiles are converted to sRGB. Null on anything that is not a whole picture we can read.
    static std::optional<Image> fromFile(const std::string& path, float scale = 1);
    static std::optional<Image> fromData(const std::string& bytes, float scale = 1);

    // The picture "name" of the bundle's resource folder ("png" when the name has no extension).
    // On a main screen of scale 2 the "stem@2x.ext" variant is taken where one exists, at scale 2;
    // otherwise the plain file at scale 1 (or the variant alone when only it exists). Decoded once
    // and kept; null when neither file is a picture.
    static std::optional<Image> named(const std::string& name);
    // Forgets the kept named pictures (memory warnings; a test's own bundle).
    static void purgeNamedImages();

    // The shrink-on-load path: decodes at a reduced size so that the longer side is at most
    // maxPixelSize (never enlarged), with the orientation applied. A JPEG is scaled inside the
    // decoder, so a picture too large to decode whole still gives its small version.
    static std::optional<Image> thumbnailFromData(const std::string& bytes, int maxPixelSize);
    // Decoded straight at exactly size, upright, at scale 1: a JPEG is shrunk inside the decoder to
    // the smallest scale not below size and then filtered down, so a photo too large to decode
    // whole still gives it. Null for an empty size or data that is no whole picture.
    static std::optional<Image> fromDataAtPixelSize(const std::string& bytes, PixelSize size);

    // The upright size in pixels read from the header alone, or null when the data is no picture.
    static std::optional<PixelSize> pixelSizeOfData(const std::string& bytes);

    int pixelWidth() const;
    int pixelHeight() const;
    PixelSize pixelSize() const { return {pixelWidth(), pixelHeight()}; }
    float scale() const;
    float width() const { return pixelWidth() / scale(); }
    float height() const { return pixelHeight() / scale(); }
    bool hasAlpha() const;

    // Where the picture came from, for tree dumps: the name for named(), the path for fromFile(),
    // else empty.
    const std::string& source() const { return source_; }
    void setSource(std::string source) { source_ = std::move(source); }
    // The same decoded pixels at the same scale (a cheap identity test, not a pixel comparison).
    bool sharesPixelsWith(const Image& other) const { return pixels_ == other.pixels_ && scale_ == other.scale_; }

    // quality from 0 (smallest) to 1 (best). Transparent areas are composited onto white first.
    std::optional<std::string> jpegData(float quality) const;
    // Our own fast writer: RGB for opaque pictures, un-premultiplied RGBA otherwise.
    std::optional<std::string> pngData() const;

    // For the platform's own use (drawing, tests of the platform); the application never calls it.
    struct Pixels;
    const Pixels& pixels() const { return *pixels_; }
    explicit Image(std::shared_ptr<const Pixels> pixels, float scale);

private:
    std::shared_ptr<const Pixels> pixels_;
    float scale_ = 1;
    std::string source_;
};

} // namespace media
