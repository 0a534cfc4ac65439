#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ui {

// The parts of a picture with alpha that show at all: a few rectangles of pixels holding every
// pixel that is not fully transparent. Drawing only them skips the clear middle of a frame
// overlay or the corners of a round sticker, which blending would read and write for nothing.
class VisibleSpans {
public:
    // Rows are looked at in bands of this height; columns closer than kJoinGap join one run.
    static constexpr int kBandHeight = 16;
    static constexpr int kJoinGap = 32;

    struct PixelRect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const PixelRect&) const = default;
    };

    // pixels: premultiplied ARGB words, stride words from one row to the next.
    static VisibleSpans ofPremultiplied(const std::uint32_t* pixels, int width, int height, std::ptrdiff_t stride);
    // Kept per picture (by its pixels' identity), so a picture is looked at once.
    static std::shared_ptr<const VisibleSpans> forPicture(std::int64_t key, int width, int height,
                                                          const std::uint32_t* pixels, std::ptrdiff_t stride);

    const std::vector<PixelRect>& rects() const { return rects_; }
    // True when the rectangles are the whole picture (nothing worth skipping).
    bool coversWhole() const { return coversWhole_; }

private:
    struct Run {
        int begin;
        int end;
        bool operator==(const Run&) const = default;
    };
    static std::vector<Run> runsOfBand(const std::uint32_t* pixels, int width, int rows, std::ptrdiff_t stride);
    void addBand(const std::vector<Run>& runs, int y, int rows);

    std::vector<PixelRect> rects_;
    // The runs of the band above and the rectangles they grew, so equal bands extend them.
    std::vector<Run> previousRuns_;
    std::vector<std::size_t> previousRects_;
    bool coversWhole_ = false;
};

} // namespace ui
