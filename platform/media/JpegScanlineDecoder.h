#pragma once

#include <QSize>
#include <QtGlobal>

#include <memory>
#include <string_view>

namespace media {

// libjpeg's decompressor over bytes in memory, a few rows at a time, with its errors as return
// values: every warning (a cut-off file, corrupt data) counts as a failure, since libjpeg would
// otherwise hand out grey or garbled rows as a success. The bytes must outlive the decoder.
class JpegScanlineDecoder {
public:
    // Reads the header at once.
    explicit JpegScanlineDecoder(std::string_view bytes);
    ~JpegScanlineDecoder();
    JpegScanlineDecoder(const JpegScanlineDecoder&) = delete;
    JpegScanlineDecoder& operator=(const JpegScanlineDecoder&) = delete;

    bool hasHeader() const { return !storedSize_.isEmpty(); }
    QSize storedSize() const { return storedSize_; }
    // False for CMYK and YCCK, which libjpeg does not turn into RGB.
    bool decodesToRgb() const { return decodesToRgb_; }

    // Starts a decode scaled by eighths/8 in the DCT, into Format_RGB32's byte order. The size
    // that will come out (libjpeg's own arithmetic), or an empty size on failure.
    QSize startScaled(int eighths);
    // How many rows a read gives at most in one go.
    int rowsPerRead() const;
    // Reads up to count rows of the started decode into rows (each the width startScaled gave,
    // 4 bytes a pixel); how many came, 0 on an error or a warning.
    int readRows(uchar** rows, int count);
    // After the last row: whether the rest of the stream up to its end marker reads cleanly.
    bool finish();

private:
    struct Session;
    std::unique_ptr<Session> session_;
    QSize storedSize_;
    bool decodesToRgb_ = false;
};

} // namespace media
