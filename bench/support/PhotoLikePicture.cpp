/*
 * Paints a synthetic landscape from a seed and compresses it, whole or scaled down, with
 * TurboJPEG. The constructor layers four noise grids into a ridge line, lighting and colour, then
 * adds grain and stores BGRX pixels. Both JPEG methods read those pixels without changing them and
 * share one compression helper, which returns an empty string on failure.
 */
#include "bench/support/PhotoLikePicture.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace benchsupport {

namespace {

// Smooth random values on a grid of the given cell size, bilinear in between.
class ValueNoise {
public:
    // Two extra columns and rows let at() read the right and lower neighbours without a bounds
    // check. Width 300 with cell 160 gives 3 columns; x = 299 falls in cell 1 and reads columns 1
    // and 2.
    ValueNoise(int width, int height, int cell, std::mt19937& random)
        : cell_(cell), columns_(width / cell + 2), values_(std::size_t(columns_) * std::size_t(height / cell + 2))
    {
        std::uniform_real_distribution<float> unit(-1, 1);
        for (auto& value : values_)
            value = unit(random);
    }

    // Needs x and y inside the picture the grid was made for.
    float at(int x, int y) const
    {
        const int cx = x / cell_, cy = y / cell_;
        const float fx = smooth(float(x % cell_) / float(cell_)), fy = smooth(float(y % cell_) / float(cell_));
        const float top = lerp(value(cx, cy), value(cx + 1, cy), fx);
        const float bottom = lerp(value(cx, cy + 1), value(cx + 1, cy + 1), fx);
        return lerp(top, bottom, fy);
    }

private:
    // Flattens the slope at both ends of a cell, so grid lines do not show as creases; 0.25
    // becomes about 0.156.
    static float smooth(float t) { return t * t * (3 - 2 * t); }
    static float lerp(float a, float b, float t) { return a + (b - a) * t; }
    float value(int cx, int cy) const { return values_[std::size_t(cy) * std::size_t(columns_) + std::size_t(cx)]; }

    // Must stay declared before values_, whose size is computed from columns_ in the initializer
    // list.
    int cell_;
    int columns_;
    std::vector<float> values_;
};

std::uint8_t clampedByte(float value)
{
    // Clamped while still an int, since narrowing first would wrap: 256 would become 0 instead of
    // 255.
    return std::uint8_t(std::clamp(int(std::lround(value)), 0, 255));
}

std::string compressed(const std::uint8_t* pixels, int width, int height, int quality)
{
    std::unique_ptr<void, decltype(&tjDestroy)> handle(tjInitCompress(), &tjDestroy);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    if (!handle || tjCompress2(handle.get(), pixels, width, width * 4, height, TJPF_BGRX, &out, &size, TJSAMP_420,
                               quality, 0) != 0)
        return {};
    std::string bytes(reinterpret_cast<const char*>(out), size);
    tjFree(out);
    return bytes;
}

} // namespace

PhotoLikePicture::PhotoLikePicture(int width, int height, unsigned seed)
    : width_(width), height_(height), pixels_(std::size_t(width) * std::size_t(height) * 4)
{
    std::mt19937 random(seed);
    // One generator feeds the grids, hues and grain in turn, so reordering these draws or changing
    // a cell size changes the picture a seed gives.
    ValueNoise hills(width, height, 160, random), shapes(width, height, 40, random), detail(width, height, 9, random),
        fine(width, height, 3, random);
    std::uniform_real_distribution<float> hue(0, 6.283f);
    const float skyHue = hue(random), groundHue = hue(random);
    std::normal_distribution<float> grain(0, 3.5f);
    // Seven possible heights, from 0.35 to about 0.61 of the way down; seed 9 leaves remainder 2
    // and gives about 0.44.
    const float horizon = 0.35f + 0.3f * float(seed % 7) / 7;
    for (int y = 0; y < height; ++y) {
        const float v = float(y) / float(height);
        std::uint8_t* row = pixels_.data() + std::size_t(y) * std::size_t(width) * 4;
        for (int x = 0; x < width; ++x) {
            // Noise moves the ridge by at most 0.15 either way. v grows downwards, so larger
            // values are ground.
            const float ridge = horizon + 0.12f * hills.at(x, y) + 0.03f * shapes.at(x, y);
            const bool ground = v > ridge;
            const float base = ground ? groundHue : skyHue;
            const float light = ground ? 0.45f + 0.25f * shapes.at(x, y) + 0.18f * detail.at(x, y) + 0.1f * fine.at(x, y)
                                       : 0.85f - 0.5f * v + 0.08f * shapes.at(x, y) + 0.03f * detail.at(x, y);
            const float shade = 0.5f + 0.5f * hills.at(x, y);
            // The channels' phases lie about a third of a turn apart (2.1 of 6.283), so one base
            // angle sets the hue; the cosine factor stays between 0.2 and 1.
            const float r = 255 * light * (0.6f + 0.4f * std::cos(base + shade));
            const float g = 255 * light * (0.6f + 0.4f * std::cos(base + 2.1f + shade));
            const float b = 255 * light * (0.6f + 0.4f * std::cos(base + 4.2f + shade));
            // One draw shared by the three channels, so grain changes brightness rather than
            // adding coloured specks.
            const float noise = grain(random);
            row[4 * x + 0] = clampedByte(b + noise);
            row[4 * x + 1] = clampedByte(g + noise);
            row[4 * x + 2] = clampedByte(r + noise);
            row[4 * x + 3] = 255;
        }
    }
}

std::string PhotoLikePicture::jpeg(int quality) const
{
    return compressed(pixels_.data(), width_, height_, quality);
}

std::string PhotoLikePicture::thumbnailJpeg(int width, int height, int quality) const
{
    // Filled with 255 because the averaging below writes just the three colour bytes.
    std::vector<std::uint8_t> small(std::size_t(width) * std::size_t(height) * 4, 255);
    for (int y = 0; y < height; ++y) {
        // Each box ends where the next begins: 960 rows to 300 gives rows 0 to 2, then 3 to 5.
        // When enlarging, the two quotients can be equal, and max keeps the box one row high.
        const int top = y * height_ / height, bottom = std::max(top + 1, (y + 1) * height_ / height);
        for (int x = 0; x < width; ++x) {
            const int left = x * width_ / width, right = std::max(left + 1, (x + 1) * width_ / width);
            int sums[3] = {0, 0, 0};
            for (int sy = top; sy < bottom; ++sy) {
                for (int sx = left; sx < right; ++sx) {
                    for (int c = 0; c < 3; ++c)
                        sums[c] += pixels_[(std::size_t(sy) * std::size_t(width_) + std::size_t(sx)) * 4 + std::size_t(c)];
                }
            }
            // At least 1, as both box sides are, so the division is defined; it rounds averages
            // down.
            const int count = (bottom - top) * (right - left);
            for (int c = 0; c < 3; ++c)
                small[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + std::size_t(c)] = std::uint8_t(sums[c] / count);
        }
    }
    return compressed(small.data(), width, height, quality);
}

} // namespace benchsupport
