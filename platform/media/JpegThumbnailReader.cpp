#include "platform/media/JpegThumbnailReader.h"

#include "platform/media/AreaDownscale.h"

#include <QColorSpace>
#include <QTransform>

#include <turbojpeg.h>

#include <cstddef>
#include <memory>
#include <new>

namespace media {

namespace {

// One decompressor a thread: creating one costs more than decoding a small thumbnail's header.
tjhandle decompressor()
{
    struct Handle {
        tjhandle handle = tjInitDecompress();
        ~Handle() { if (handle) tjDestroy(handle); }
    };
    thread_local Handle instance;
    return instance.handle;
}

// The DCT-scaled decode is only an intermediate: reusing its memory spares the page faults of a
// fresh block (malloc hands blocks this large back to the system). Kept up to a thumbnail's worth.
constexpr std::size_t kKeptScratchBytes = 4 << 20;

class ScratchBuffer {
public:
    // Null when the memory cannot be had.
    uchar* ofSize(std::size_t bytes)
    {
        if (bytes > size_) {
            memory_.reset(new (std::nothrow) uchar[bytes]);
            size_ = memory_ ? bytes : 0;
        }
        return memory_.get();
    }
    void trim()
    {
        if (size_ > kKeptScratchBytes) {
            memory_.reset();
            size_ = 0;
        }
    }

private:
    std::unique_ptr<uchar[]> memory_;
    std::size_t size_ = 0;
};

ScratchBuffer& scratch()
{
    thread_local ScratchBuffer instance;
    return instance;
}

const unsigned char* dataOf(std::string_view bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

// The smallest DCT scaling that still gives at least the target on both sides.
tjscalingfactor scalingFor(QSize stored, QSize target)
{
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    tjscalingfactor best{1, 1};
    for (int i = 0; factors && i < count; ++i) {
        const tjscalingfactor f = factors[i];
        const bool bigEnough = TJSCALED(stored.width(), f) >= target.width() && TJSCALED(stored.height(), f) >= target.height();
        if (bigEnough && f.num * best.denom < best.num * f.denom)
            best = f;
    }
    return best;
}

// EXIF orientations as the transformation that shows the stored pixels upright.
QImage upright(QImage image, int orientation)
{
    switch (orientation) {
    case 2: return std::move(image).mirrored(true, false);
    case 3: return std::move(image).mirrored(true, true);
    case 4: return std::move(image).mirrored(false, true);
    case 5: return std::move(image).mirrored(false, true).transformed(QTransform().rotate(90));
    case 6: return image.transformed(QTransform().rotate(90));
    case 7: return std::move(image).mirrored(true, false).transformed(QTransform().rotate(90));
    case 8: return image.transformed(QTransform().rotate(270));
    default: return image;
    }
}

} // namespace

JpegThumbnailReader::JpegThumbnailReader(std::string_view bytes) : bytes_(bytes)
{
    tjhandle handle = decompressor();
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (!handle || tjDecompressHeader3(handle, dataOf(bytes), static_cast<unsigned long>(bytes.size()), &width,
                                       &height, &subsampling, &colourspace) != 0)
        return;
    if (colourspace == TJCS_CMYK || colourspace == TJCS_YCCK || width <= 0 || height <= 0)
        return;
    stored_ = QSize(width, height);
    metadata_ = readJpegMetadata(bytes);
    canRead_ = true;
}

QSize JpegThumbnailReader::uprightSize() const
{
    return swapsAxes() ? stored_.transposed() : stored_;
}

QSize JpegThumbnailReader::decodedSizeFor(QSize storedTarget) const
{
    const tjscalingfactor factor = scalingFor(stored_, storedTarget);
    return {TJSCALED(stored_.width(), factor), TJSCALED(stored_.height(), factor)};
}

// Decodes into memory, which must hold size's pixels; null on any error or warning.
QImage JpegThumbnailReader::decodedInto(uchar* memory, QSize size) const
{
    if (!memory)
        return {};
    const qsizetype bytesPerLine = qsizetype{size.width()} * 4;
    // BGRA is RGB32's byte order on little-endian machines, with the pad byte set to 0xff.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "TJPF_BGRA matches Format_RGB32 only on little-endian");
    if (tjDecompress2(decompressor(), dataOf(bytes_), static_cast<unsigned long>(bytes_.size()), memory, size.width(),
                      static_cast<int>(bytesPerLine), size.height(), TJPF_BGRA, TJFLAG_STOPONWARNING) != 0)
        return {};
    return QImage(memory, size.width(), size.height(), bytesPerLine, QImage::Format_RGB32);
}

std::optional<QImage> JpegThumbnailReader::readUprightSize(QSize target) const
{
    if (!canRead_)
        return std::nullopt;
    const QSize storedTarget = swapsAxes() ? target.transposed() : target;
    const QSize decodedSize = decodedSizeFor(storedTarget);
    const QImage decoded = decodedInto(scratch().ofSize(std::size_t{4} * decodedSize.width() * decodedSize.height()), decodedSize);
    // Either way a copy out of the scratch memory.
    QImage image = decoded.size() == storedTarget ? decoded.copy() : areaDownscaled(decoded, storedTarget);
    scratch().trim();
    if (image.isNull())
        return std::nullopt;
    image = upright(std::move(image), metadata_.exifOrientation);
    // Only tagged here; the caller converts to sRGB once the picture is small.
    const std::string& profile = metadata_.iccProfile;
    if (!profile.empty()) {
        const QColorSpace space = QColorSpace::fromIccProfile(QByteArray(profile.data(), static_cast<qsizetype>(profile.size())));
        if (space.isValid())
            image.setColorSpace(space);
    }
    return image;
}

} // namespace media
