#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

namespace media {

// The area filter fed one source row at a time: each row is added into the sums of the one or two
// target rows it falls under, and a target row is folded along x as soon as its last source row
// has come. Only the result and two rows of sums are held, so a decoder can stream into it without
// the picture it decodes ever existing whole. The results are exactly those of areaDownscaled.
class StreamingAreaDownscale {
public:
    // 4 bytes a pixel in format (Format_RGB32 or Format_ARGB32_Premultiplied); target no larger
    // than source on either side. Null when the sizes do not fit or the memory cannot be had.
    StreamingAreaDownscale(QSize source, QSize target, QImage::Format format);

    bool isNull() const { return result_.isNull(); }
    bool isComplete() const { return rowsTaken_ == source_.height(); }

    // The next source row, source.width() pixels. Rows past the last are ignored.
    void addRow(const uchar* row);

    // The result once every source row has come; null before.
    QImage takeResult();

    // For each target index along one axis: the first source index it covers and the share of
    // each covered source pixel, in fixed point, summing to exactly 1 << 7.
    struct AxisWeights {
        std::vector<int> first;
        std::vector<int> count;
        std::vector<std::uint16_t> weights;  // count[i] entries for target i, one after another
        std::vector<int> offset;             // where target i's weights start
    };

private:
    void addIntoTargetRows(const uchar* row, int sourceRow);
    void completeTargetRow(int targetRow);

    QSize source_;
    QSize target_;
    QImage result_;
    AxisWeights rows_;
    AxisWeights columns_;
    std::vector<std::uint16_t> sums_[2];  // target rows alternate between them
    int rowsTaken_ = 0;
    int nextTargetRow_ = 0;
};

} // namespace media
