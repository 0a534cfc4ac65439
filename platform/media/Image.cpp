#include "platform/media/Image.h"

#include "platform/base/Bundle.h"
#include "platform/media/AreaDownscale.h"
#include "platform/media/ImagePixels.h"
#include "platform/media/JpegEncoding.h"
#include "platform/media/JpegThumbnailReader.h"
#include "platform/media/PictureReader.h"
#include "platform/media/PngEncoder.h"
#include "platform/ui/Screen.h"

#include <QColorSpace>
#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace media {

namespace {

// A full decode that feeds a smaller picture (formats without shrink-on-load, such as PNG), or
// that was asked for whole, may exceed Qt's default 128 MB; allow up to 1 GB (about a 16000 x 16000 picture at 4 bytes a pixel)
// for such reads. Qt keeps the limit process-wide, so it is raised for as long as any such read
// runs and restored after the last one; a read elsewhere at the same time sees the higher limit.
constexpr int kThumbnailSourceAllocationLimitMB = 1024;

class ScopedAllocationLimit {
public:
    ScopedAllocationLimit()
    {
        std::lock_guard lock(mutex());
        if (raisers()++ == 0) {
            saved() = QImageReader::allocationLimit();
            QImageReader::setAllocationLimit(std::max(saved(), kThumbnailSourceAllocationLimitMB));
        }
    }
    ~ScopedAllocationLimit()
    {
        std::lock_guard lock(mutex());
        if (--raisers() == 0)
            QImageReader::setAllocationLimit(saved());
    }
    ScopedAllocationLimit(const ScopedAllocationLimit&) = delete;
    ScopedAllocationLimit& operator=(const ScopedAllocationLimit&) = delete;

private:
    static std::mutex& mutex() { static std::mutex instance; return instance; }
    static int& raisers() { static int count = 0; return count; }
    static int& saved() { static int limit = 0; return limit; }
};

QImage inFastFormat(QImage image)
{
    const auto format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != format)
        image.convertTo(format);
    return image;
}

QImage inSrgb(QImage image)
{
    const QColorSpace space = image.colorSpace();
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace::SRgb);
    return image;
}

Image imageOf(QImage image, float scale)
{
    auto pixels = std::make_shared<Image::Pixels>();
    pixels->image = inSrgb(inFastFormat(std::move(image)));
    return Image(std::move(pixels), scale);
}

int roundedRatio(int value, int numerator, int denominator)
{
    const std::int64_t scaled = std::int64_t{value} * numerator;
    return static_cast<int>((2 * scaled + denominator) / (2 * std::int64_t{denominator}));
}

// Longer side at most maxSide, aspect kept, never enlarged; the shorter side rounds to nearest.
QSize thumbnailSize(QSize upright, int maxSide)
{
    const int longer = std::max(upright.width(), upright.height());
    if (longer <= maxSide)
        return upright;
    const int width = std::max(1, roundedRatio(upright.width(), maxSide, longer));
    const int height = std::max(1, roundedRatio(upright.height(), maxSide, longer));
    return {width, height};
}

bool looksLikeJpeg(const std::string& bytes)
{
    return bytes.size() >= 3 && bytes.compare(0, 3, "\xff\xd8\xff") == 0;
}

const std::shared_ptr<const Image::Pixels>& emptyPixels()
{
    static const auto empty = std::make_shared<const Image::Pixels>();
    return empty;
}

QImage onWhite(const QImage& image)
{
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.setColorSpace(image.colorSpace());
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    painter.end();
    return opaque;
}

// The size to decode at, from the picture's upright size.
using UprightTarget = std::function<QSize(QSize upright)>;

bool fitsWithin(QSize target, QSize source)
{
    return target.width() <= source.width() && target.height() <= source.height();
}

// The streaming JPEG path: DCT-scaled, filtered to the exact size on the way, never whole.
std::optional<QImage> jpegDecodedAtUprightSize(const std::string& bytes, const UprightTarget& targetFor)
{
    JpegThumbnailReader jpeg(bytes);
    if (!jpeg.canRead())
        return std::nullopt;
    const QSize target = targetFor(jpeg.uprightSize());
    if (target.isEmpty() || !fitsWithin(target, jpeg.uprightSize()))
        return std::nullopt;
    return jpeg.readUprightSize(target);
}

std::optional<QImage> decodedAtUprightSize(const std::string& bytes, const UprightTarget& targetFor)
{
    if (looksLikeJpeg(bytes)) {
        if (auto image = jpegDecodedAtUprightSize(bytes, targetFor))
            return image;
        // The fast path stops at any warning, such as stray bytes some cameras write; the
        // general reader below decides whether the picture is whole.
    }
    PictureReader reader(bytes);
    if (!reader.isPicture())
        return std::nullopt;
    const QSize upright = reader.uprightSize();
    const QSize target = targetFor(upright);
    if (target.isEmpty())
        return std::nullopt;
    if (reader.decodesAtReducedSize() && fitsWithin(target, upright))
        return reader.readUprightSize(target);
    ScopedAllocationLimit raised;
    auto whole = reader.readWhole();
    if (!whole)
        return std::nullopt;
    // Sized by what was decoded: Qt's GIF reader may announce a size its picture does not have.
    const QSize decoded = whole->size();
    const QSize wanted = decoded == upright ? target : targetFor(decoded);
    if (wanted.isEmpty())
        return std::nullopt;
    if (wanted == decoded)
        return whole;
    // Qt's reader would decode whole anyway, then scale in non-premultiplied ARGB with two
    // conversions of the whole picture; the area filter works on the fast format directly.
    QImage fast = inFastFormat(std::move(*whole));
    QImage sized = fitsWithin(wanted, decoded) ? areaDownscaled(fast, wanted)
                                               : fast.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (sized.isNull())
        return std::nullopt;
    return sized;
}

struct NamedFile {
    std::string path;
    float scale = 1;
};

// The files a name may stand for, the preferred one first.
std::vector<NamedFile> namedFileCandidates(const std::string& name)
{
    std::filesystem::path plain(name);
    if (!plain.has_extension())
        plain += ".png";
    const auto doubled = plain.parent_path() / (plain.stem().string() + "@2x" + plain.extension().string());
    const auto& bundle = base::Bundle::mainBundle();
    NamedFile single{bundle.pathForResource(plain.string()), 1};
    NamedFile twice{bundle.pathForResource(doubled.string()), 2};
    if (ui::Screen::mainScreen().scale() >= 2)
        return {twice, single};
    return {single, twice};
}

// Kept by file path (with the scale), so a change of bundle or of screen finds its own files.
class NamedImageStore {
public:
    static NamedImageStore& shared()
    {
        static NamedImageStore store;
        return store;
    }

    std::optional<Image> find(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        auto found = images_.find(path);
        if (found == images_.end())
            return std::nullopt;
        return found->second;
    }

    Image keep(const std::string& path, Image image)
    {
        std::lock_guard lock(mutex_);
        return images_.emplace(path, std::move(image)).first->second;
    }

    void clear()
    {
        std::lock_guard lock(mutex_);
        images_.clear();
    }

private:
    std::mutex mutex_;
    std::map<std::string, Image> images_;
};

} // namespace

Image::Image() : pixels_(emptyPixels()) {}
Image::~Image() = default;
Image::Image(const Image&) = default;
Image& Image::operator=(const Image&) = default;

// A moved-from Image stays a valid empty picture, so pixels() never dereferences null.
Image::Image(Image&& other) noexcept
    : pixels_(std::exchange(other.pixels_, emptyPixels()))
    , scale_(std::exchange(other.scale_, 1.0f))
    , source_(std::move(other.source_))
{
}

Image& Image::operator=(Image&& other) noexcept
{
    if (this != &other) {
        pixels_ = std::exchange(other.pixels_, emptyPixels());
        scale_ = std::exchange(other.scale_, 1.0f);
        source_ = std::move(other.source_);
    }
    return *this;
}

Image::Image(std::shared_ptr<const Pixels> pixels, float scale)
    : pixels_(pixels ? std::move(pixels) : emptyPixels())
    , scale_(scale > 0 ? scale : 1)
{
}

std::optional<Image> Image::fromFile(const std::string& path, float scale)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    auto image = fromData(file.readAll().toStdString(), scale);
    if (image)
        image->setSource(path);
    return image;
}

std::optional<Image> Image::named(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    auto& store = NamedImageStore::shared();
    for (const auto& candidate : namedFileCandidates(name)) {
        auto image = store.find(candidate.path);
        if (!image) {
            std::error_code error;
            if (!std::filesystem::is_regular_file(candidate.path, error))
                continue;
            image = fromFile(candidate.path, candidate.scale);
            if (!image)
                continue;
            image = store.keep(candidate.path, std::move(*image));
        }
        // "note" and "note.png" share the pixels; each tells its own name.
        image->setSource(name);
        return image;
    }
    return std::nullopt;
}

void Image::purgeNamedImages()
{
    NamedImageStore::shared().clear();
}

std::optional<Image> Image::fromData(const std::string& bytes, float scale)
{
    PictureReader reader(bytes);
    auto image = reader.readWhole();
    if (!image)
        return std::nullopt;
    return imageOf(std::move(*image), scale);
}

std::optional<Image> Image::thumbnailFromData(const std::string& bytes, int maxPixelSize)
{
    if (maxPixelSize <= 0)
        return std::nullopt;
    auto image = decodedAtUprightSize(bytes, [maxPixelSize](QSize upright) { return thumbnailSize(upright, maxPixelSize); });
    if (!image)
        return std::nullopt;
    return imageOf(std::move(*image), 1);
}

std::optional<Image> Image::fromDataAtPixelSize(const std::string& bytes, PixelSize size)
{
    if (size.width <= 0 || size.height <= 0)
        return std::nullopt;
    auto image = decodedAtUprightSize(bytes, [size](QSize) { return QSize(size.width, size.height); });
    if (!image)
        return std::nullopt;
    return imageOf(std::move(*image), 1);
}

std::optional<Image::PixelSize> Image::pixelSizeOfData(const std::string& bytes)
{
    PictureReader reader(bytes);
    if (!reader.isPicture())
        return std::nullopt;
    return PixelSize{reader.uprightSize().width(), reader.uprightSize().height()};
}

int Image::pixelWidth() const { return pixels_->image.width(); }
int Image::pixelHeight() const { return pixels_->image.height(); }
float Image::scale() const { return scale_; }
bool Image::hasAlpha() const { return pixels_->image.hasAlphaChannel(); }

std::optional<std::string> Image::jpegData(float quality) const
{
    const QImage& image = pixels_->image;
    const int percent = static_cast<int>(std::lround(std::clamp(quality, 0.0f, 1.0f) * 100));
    return turboJpegData(image.hasAlphaChannel() ? onWhite(image) : image, percent);
}

std::optional<std::string> Image::pngData() const
{
    return PngEncoder::encode(pixels_->image);
}

} // namespace media
