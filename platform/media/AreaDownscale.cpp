#include "platform/media/AreaDownscale.h"

#include <QColorSpace>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace media {

namespace {

constexpr int kChannels = 4;
// Weights along each axis sum to 1 << kWeightBits. Seven bits keep a column's weighted sum of
// rows within 16 bits (255 * 128), so that pass runs in 16-bit vector lanes, which plain x86-64
// has (it lacks a 32-bit vector multiply); the error stays below one level of 255.
constexpr int kWeightBits = 7;
constexpr std::uint32_t kWeightOne = 1u << kWeightBits;

// For each target index along one axis: the first source index it covers and the share of each
// covered source pixel, in fixed point, summing to exactly kWeightOne.
struct AxisWeights {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<std::uint16_t> weights;  // count[i] entries for target i, one after another
    std::vector<int> offset;             // where target i's weights start
};

AxisWeights axisWeights(int sourceLength, int targetLength)
{
    AxisWeights axis;
    axis.first.resize(targetLength);
    axis.count.resize(targetLength);
    axis.offset.resize(targetLength);
    // In units of 1 / targetLength source pixels, target pixel i spans [i * s, (i + 1) * s).
    const std::int64_t s = sourceLength;
    const std::int64_t t = targetLength;
    for (int i = 0; i < targetLength; ++i) {
        const std::int64_t begin = i * s, end = (i + 1) * s;
        const int first = static_cast<int>(begin / t);
        const int last = static_cast<int>((end - 1) / t);
        axis.first[i] = first;
        axis.count[i] = last - first + 1;
        axis.offset[i] = static_cast<int>(axis.weights.size());
        std::uint32_t given = 0;
        std::size_t largest = axis.weights.size();
        for (int k = first; k <= last; ++k) {
            const std::int64_t covered = std::min(end, (k + 1) * t) - std::max(begin, k * t);
            const auto weight = static_cast<std::uint16_t>(covered * kWeightOne / s);
            if (axis.weights.size() == largest || weight > axis.weights[largest])
                largest = axis.weights.size();
            axis.weights.push_back(weight);
            given += weight;
        }
        axis.weights[largest] = static_cast<std::uint16_t>(axis.weights[largest] + kWeightOne - given);  // rounding left over goes where it shows least
    }
    return axis;
}

// Sums the weighted source rows under one target row into sums (4 channels a source column).
void sumRows(const QImage& source, const AxisWeights& rows, int targetRow, std::vector<std::uint16_t>& sums)
{
    std::fill(sums.begin(), sums.end(), std::uint16_t{0});
    const int values = source.width() * kChannels;
    const std::uint16_t* weight = &rows.weights[rows.offset[targetRow]];
    std::uint16_t* __restrict sum = sums.data();
    for (int k = 0; k < rows.count[targetRow]; ++k) {
        const uchar* __restrict line = source.constScanLine(rows.first[targetRow] + k);
        const std::uint16_t w = weight[k];
        for (int v = 0; v < values; ++v)
            sum[v] = static_cast<std::uint16_t>(sum[v] + w * line[v]);
    }
}

constexpr std::uint32_t kHalf = 1u << (2 * kWeightBits - 1);

#ifdef __SSE2__
// One target pixel from its taps, two taps at a time: interleaving the taps' channels lets one
// multiply-add give all four channels.
std::uint32_t foldedPixel(const std::uint16_t* column, const std::uint16_t* weight, int taps)
{
    __m128i sum = _mm_set1_epi32(static_cast<int>(kHalf));
    int k = 0;
    for (; k + 1 < taps; k += 2) {
        const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(column + k * kChannels));
        const __m128i second = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(column + (k + 1) * kChannels));
        const __m128i weights = _mm_set1_epi32(static_cast<int>(weight[k] | (std::uint32_t{weight[k + 1]} << 16)));
        sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpacklo_epi16(first, second), weights));
    }
    if (k < taps) {
        const __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(column + k * kChannels));
        const __m128i weights = _mm_set1_epi32(weight[k]);
        sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_unpacklo_epi16(last, _mm_setzero_si128()), weights));
    }
    const __m128i shifted = _mm_srli_epi32(sum, 2 * kWeightBits);
    const __m128i words = _mm_packs_epi32(shifted, shifted);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}
#else
std::uint32_t foldedPixel(const std::uint16_t* column, const std::uint16_t* weight, int taps)
{
    std::uint32_t channel[kChannels] = {kHalf, kHalf, kHalf, kHalf};
    for (int k = 0; k < taps; ++k)
        for (int c = 0; c < kChannels; ++c)
            channel[c] += std::uint32_t{weight[k]} * column[k * kChannels + c];
    uchar bytes[kChannels];
    for (int c = 0; c < kChannels; ++c)
        bytes[c] = static_cast<uchar>(channel[c] >> (2 * kWeightBits));
    std::uint32_t pixel;
    std::memcpy(&pixel, bytes, sizeof pixel);
    return pixel;
}
#endif

// Folds the row sums along x into one target row; each value ends up back in 8 bits.
void sumColumns(const std::vector<std::uint16_t>& sums, const AxisWeights& columns, uchar* out, int targetWidth)
{
    for (int i = 0; i < targetWidth; ++i) {
        const std::uint32_t pixel = foldedPixel(&sums[static_cast<std::size_t>(columns.first[i]) * kChannels],
                                                &columns.weights[columns.offset[i]], columns.count[i]);
        std::memcpy(out + i * kChannels, &pixel, sizeof pixel);
    }
}

} // namespace

QImage areaDownscaled(const QImage& source, QSize target)
{
    if (source.size() == target)
        return source;
    if (target.isEmpty() || target.width() > source.width() || target.height() > source.height())
        return {};
    QImage result(target, source.format());
    if (result.isNull())
        return result;
    result.setColorSpace(source.colorSpace());
    const AxisWeights rows = axisWeights(source.height(), target.height());
    const AxisWeights columns = axisWeights(source.width(), target.width());
    std::vector<std::uint16_t> sums(static_cast<std::size_t>(source.width()) * kChannels);
    for (int y = 0; y < target.height(); ++y) {
        sumRows(source, rows, y, sums);
        sumColumns(sums, columns, result.scanLine(y), target.width());
    }
    return result;
}

} // namespace media
