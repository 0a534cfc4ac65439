#include "platform/media/PictureReader.h"

#include "platform/media/JpegStructure.h"

#include <QImageIOHandler>

namespace media {

PictureReader::PictureReader(const std::string& bytes)
    : bytes_(bytes)
    , data_(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())))
    , buffer_(&data_)
{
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

bool PictureReader::orientationSwapsAxes() const
{
    return reader_.transformation() & QImageIOHandler::TransformationRotate90;
}

std::optional<QImage> PictureReader::readWhole()
{
    return readChecked();
}

std::optional<QImage> PictureReader::readUprightSize(QSize target)
{
    // The scaled size applies to the stored pixels, before the rotation.
    reader_.setScaledSize(orientationSwapsAxes() ? target.transposed() : target);
    return readChecked();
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

} // namespace media
