#include "platform/media/PictureReader.h"

#include "platform/media/JpegDecoder.h"
#include "platform/media/JpegStructure.h"
#include "platform/media/PngDecoder.h"

#include <QImageIOHandler>

#include <limits>

namespace media {

namespace {

bool hasJpegSignature(const std::string& bytes)
{
    return bytes.size() >= 3 && bytes.compare(0, 3, "\xff\xd8\xff") == 0;
}

bool hasPngSignature(const std::string& bytes)
{
    return bytes.size() >= 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

} // namespace

PictureReader::PictureReader(const std::string& bytes)
    : bytes_(bytes)
    , data_(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())))
    , buffer_(&data_)
{
}

void PictureReader::prepareQtReader()
{
    if (qtReaderPrepared_)
        return;
    qtReaderPrepared_ = true;
    buffer_.open(QIODevice::ReadOnly);
    // The format comes from the content only: there is no file name to mislead it.
    format_ = QImageReader::imageFormat(&buffer_);
    if (format_.isEmpty())
        return;
    reader_.setDevice(&buffer_);
    reader_.setFormat(format_);
    reader_.setAutoTransform(true);
    const QSize stored = reader_.size();
    if (!stored.isValid())
        return;
    uprightSize_ = orientationSwapsAxes() ? stored.transposed() : stored;
}

bool PictureReader::isPicture()
{
    prepareQtReader();
    return uprightSize_.isValid() && !uprightSize_.isEmpty();
}

bool PictureReader::isJpeg()
{
    prepareQtReader();
    return format_ == "jpeg";
}

QSize PictureReader::uprightSize()
{
    prepareQtReader();
    return uprightSize_;
}

bool PictureReader::orientationSwapsAxes() const
{
    return reader_.transformation() & QImageIOHandler::TransformationRotate90;
}

std::optional<QImage> PictureReader::readWhole()
{
    if (auto image = readDirectly())
        return image;
    // What the direct decoders decline (or find broken), Qt's reader decides on as it always did.
    return readChecked();
}

std::optional<QImage> PictureReader::readUprightSize(QSize target)
{
    prepareQtReader();
    // The scaled size applies to the stored pixels, before the rotation.
    reader_.setScaledSize(orientationSwapsAxes() ? target.transposed() : target);
    return readChecked();
}

std::optional<QImage> PictureReader::readDirectly() const
{
    if (hasJpegSignature(bytes_)) {
        if (!jpegStreamIsComplete(bytes_))
            return std::nullopt;
        return JpegDecoder::decodeUpright(bytes_, allocationLimitBytes());
    }
    if (hasPngSignature(bytes_))
        return PngDecoder::decode(bytes_, allocationLimitBytes());
    return std::nullopt;
}

std::optional<QImage> PictureReader::readChecked()
{
    if (!isPicture())
        return std::nullopt;
    if (isJpeg() && !jpegStreamIsComplete(bytes_))
        return std::nullopt;
    QImage image;
    if (!reader_.read(&image) || image.isNull())
        return std::nullopt;
    return image;
}

// Qt's reader refuses a picture over its allocation limit (in megabytes; 0 for none), which the
// direct decoders keep to, so that what Qt refused stays refused.
std::int64_t PictureReader::allocationLimitBytes()
{
    const int megabytes = QImageReader::allocationLimit();
    if (megabytes <= 0)
        return std::numeric_limits<std::int64_t>::max();
    return std::int64_t{megabytes} * 1024 * 1024;
}

} // namespace media
