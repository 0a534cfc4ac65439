/*
 * Compresses an RGB32 picture to JPEG bytes in memory, using one libturbojpeg handle per thread
 * that lives until the thread ends.
 */
#include "platform/media/JpegEncoding.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>

namespace media {

namespace {

tjhandle compressor()
{
    struct Handle {
        tjhandle handle = tjInitCompress();
        ~Handle() { if (handle) tjDestroy(handle); }
    };
    thread_local Handle instance;
    return instance.handle;
}

} // namespace

std::optional<std::string> turboJpegData(const QImage& opaque, int quality)
{
    tjhandle handle = compressor();
    if (!handle || opaque.isNull() || opaque.format() != QImage::Format_RGB32)
        return std::nullopt;
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "TJPF_BGRX matches Format_RGB32 only on little-endian");
    // A null buffer of size 0 makes the library allocate the output itself.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // The clamp keeps quality in the library's range, so 0 is encoded as 1.
    const int failed = tjCompress2(handle, opaque.constBits(), opaque.width(), static_cast<int>(opaque.bytesPerLine()),
                                   opaque.height(), TJPF_BGRX, &out, &size, TJSAMP_420, std::clamp(quality, 1, 100), 0);
    // Takes ownership before the result is checked, so a buffer left by a failed call is released
    // too.
    const std::unique_ptr<unsigned char, decltype(&tjFree)> owned(out, &tjFree);
    if (failed)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(out), size);
}

} // namespace media
