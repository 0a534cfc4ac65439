#include "platform/media/StreamingAreaDownscale.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace media {

namespace {

constexpr int kChannels = 4;
// Weights along each axis sum to 1 << kWeightBits. Seven bits keep a column's weighted sum of
// rows within 16 bits (255 * 128), so the fold along x runs in 16-bit vector lanes, which plain
// x86-64 has (it lacks a 32-bit vector multiply); the error stays below one level of 255.
constexpr int kWeightBits = 7;
constexpr std::uint32_t kWeightOne = 1u << kWeightBits;
constexpr std::uint32_t kHalf = 1u << (2 * kWeightBits - 1);

using AxisWeights = StreamingAreaDownscale::AxisWeights;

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

// Adds one source row, weighted, into a target row's sums (4 channels a source column). The sums
// stay exact, so the order in which rows arrive does not change the result.
void addWeightedRow(const uchar* __restrict row, std::uint16_t weight, std::uint16_t* __restrict sums, int values)
{
    for (int v = 0; v < values; ++v)
        sums[v] = static_cast<std::uint16_t>(sums[v] + weight * row[v]);
}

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

// Folds a target row's sums along x; each value ends up back in 8 bits.
void foldColumns(const std::vector<std::uint16_t>& sums, const AxisWeights& columns, uchar* out, int targetWidth)
{
    for (int i = 0; i < targetWidth; ++i) {
        const std::uint32_t pixel = foldedPixel(&sums[static_cast<std::size_t>(columns.first[i]) * kChannels],
                                                &columns.weights[columns.offset[i]], columns.count[i]);
        std::memcpy(out + i * kChannels, &pixel, sizeof pixel);
    }
}

bool fitsWithin(QSize target, QSize source)
{
    return !target.isEmpty() && target.width() <= source.width() && target.height() <= source.height();
}

} // namespace

StreamingAreaDownscale::StreamingAreaDownscale(QSize source, QSize target, QImage::Format format)
    : source_(source), target_(target)
{
    if (!fitsWithin(target, source) || QImage::toPixelFormat(format).bitsPerPixel() != 8 * kChannels)
        return;
    result_ = QImage(target, format);
    if (result_.isNull() || source == target)
        return;  // equal sizes are copied through; no weights needed
    rows_ = axisWeights(source.height(), target.height());
    columns_ = axisWeights(source.width(), target.width());
    for (auto& sums : sums_)
        sums.assign(static_cast<std::size_t>(source.width()) * kChannels, 0);
}

void StreamingAreaDownscale::addRow(const uchar* row)
{
    if (isNull() || isComplete())
        return;
    if (source_ == target_)
        std::memcpy(result_.scanLine(rowsTaken_), row, static_cast<std::size_t>(source_.width()) * kChannels);
    else
        addIntoTargetRows(row, rowsTaken_);
    ++rowsTaken_;
}

// A source row lies under at most two target rows (a target row spans at least one source row),
// the one being summed and the next; the two use alternate sums.
void StreamingAreaDownscale::addIntoTargetRows(const uchar* row, int sourceRow)
{
    const int values = source_.width() * kChannels;
    for (int i = nextTargetRow_; i < target_.height() && rows_.first[i] <= sourceRow; ++i) {
        const int tap = sourceRow - rows_.first[i];
        addWeightedRow(row, rows_.weights[rows_.offset[i] + tap], sums_[i & 1].data(), values);
        if (tap == rows_.count[i] - 1)
            completeTargetRow(i);
    }
}

void StreamingAreaDownscale::completeTargetRow(int targetRow)
{
    std::vector<std::uint16_t>& sums = sums_[targetRow & 1];
    foldColumns(sums, columns_, result_.scanLine(targetRow), target_.width());
    std::fill(sums.begin(), sums.end(), std::uint16_t{0});
    nextTargetRow_ = targetRow + 1;
}

QImage StreamingAreaDownscale::takeResult()
{
    if (!isComplete())
        return {};
    return std::move(result_);
}

} // namespace media
