#include "platform/media/JpegScanlineDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace media {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the setjmp of the call in progress. The functions holding a setjmp keep no C++ objects with
// destructors, which the jump would skip.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool warned = false;
};

ErrorManager& errorsOf(j_common_ptr info)
{
    return *reinterpret_cast<ErrorManager*>(info->err);
}

[[noreturn]] void jumpBack(j_common_ptr info)
{
    std::longjmp(errorsOf(info).jump, 1);
}

// Level -1 is a warning; the other levels are trace messages.
void noteWarning(j_common_ptr info, int level)
{
    if (level < 0)
        errorsOf(info).warned = true;
}

void printNothing(j_common_ptr) {}

} // namespace

// Each step holds its own setjmp and returns false on any error or warning.
struct JpegScanlineDecoder::Session {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    bool created = false;

    Session()
    {
        jpeg_std_error(&errors.base);
        errors.base.error_exit = jumpBack;
        errors.base.emit_message = noteWarning;
        errors.base.output_message = printNothing;
        info.err = &errors.base;
    }
    ~Session()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool readHeader(std::string_view bytes)
    {
        if (setjmp(errors.jump))
            return false;
        jpeg_create_decompress(&info);
        created = true;
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info, TRUE);
        return !errors.warned;
    }

    bool start(int eighths)
    {
        if (setjmp(errors.jump))
            return false;
        info.scale_num = static_cast<unsigned>(eighths);
        info.scale_denom = 8;
        // BGRA is RGB32's byte order on little-endian machines, with the pad byte set to 0xff.
        static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "JCS_EXT_BGRA matches Format_RGB32 only on little-endian");
        info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info);
        return !errors.warned && info.output_components == 4;
    }

    int read(uchar** rows, int count)
    {
        if (setjmp(errors.jump))
            return 0;
        const JDIMENSION lines = jpeg_read_scanlines(&info, rows, static_cast<JDIMENSION>(count));
        return errors.warned ? 0 : static_cast<int>(lines);
    }

    bool finish()
    {
        if (setjmp(errors.jump))
            return false;
        jpeg_finish_decompress(&info);
        return !errors.warned;
    }
};

JpegScanlineDecoder::JpegScanlineDecoder(std::string_view bytes) : session_(std::make_unique<Session>())
{
    if (!session_->readHeader(bytes) || session_->info.image_width == 0 || session_->info.image_height == 0)
        return;
    storedSize_ = QSize(static_cast<int>(session_->info.image_width), static_cast<int>(session_->info.image_height));
    const J_COLOR_SPACE space = session_->info.jpeg_color_space;
    decodesToRgb_ = space != JCS_CMYK && space != JCS_YCCK;
}

JpegScanlineDecoder::~JpegScanlineDecoder() = default;

QSize JpegScanlineDecoder::startScaled(int eighths)
{
    if (!hasHeader() || !decodesToRgb_ || !session_->start(eighths))
        return {};
    return {static_cast<int>(session_->info.output_width), static_cast<int>(session_->info.output_height)};
}

int JpegScanlineDecoder::rowsPerRead() const
{
    return session_->info.rec_outbuf_height > 0 ? session_->info.rec_outbuf_height : 1;
}

int JpegScanlineDecoder::readRows(uchar** rows, int count)
{
    return session_->read(rows, count);
}

bool JpegScanlineDecoder::finish()
{
    return session_->finish();
}

} // namespace media
