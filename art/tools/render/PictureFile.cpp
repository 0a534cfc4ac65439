#include "PictureFile.h"

#include "platform/media/PngEncoder.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

QString PictureFile::writePng(const QImage& image, const QString& path)
{
    auto png = media::PngEncoder::encode(image);
    if (!png)
        return QStringLiteral("cannot encode ") + path;
    return writeBytes(QByteArray::fromStdString(*png), path);
}

QString PictureFile::writeJpeg(const QImage& image, const QString& path, int quality)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
        return QStringLiteral("cannot encode %1: %2").arg(path, writer.errorString());
    return writeBytes(buffer.data(), path);
}

QString PictureFile::writeBytes(const QByteArray& bytes, const QString& path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("cannot make the folder of ") + path;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return {};
}
