/*
 * Encodes a picture fully in memory, then leaves the folder and the file to writeBytes. A failed
 * encoding therefore returns before the disk is touched, and an older file stays as it was.
 */
#include "PictureFile.h"

#include "platform/base/AtomicFile.h"
#include "platform/media/PngEncoder.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

namespace {

constexpr int kBackgroundJpegQuality = 90;

} // namespace

QString PictureFile::write(const ArtPicture& picture, const QString& bundleFolder)
{
    QString path = bundleFolder + "/" + picture.bundlePath;
    if (picture.format == ArtPicture::Format::Jpeg)
        return writeJpeg(picture.image, path, kBackgroundJpegQuality);
    // Has to be caught before the PNG line, since a picture of this format has a null image.
    if (picture.format == ArtPicture::Format::Svg)
        return writeBytes(picture.document.toStdString(), path);
    return writePng(picture.image, path);
}

QString PictureFile::writePng(const QImage& image, const QString& path)
{
    auto png = media::PngEncoder::encode(image);
    if (!png)
        return QStringLiteral("cannot encode ") + path;
    return writeBytes(*png, path);
}

QString PictureFile::writeJpeg(const QImage& image, const QString& path, int quality)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    // JPEG stores no alpha, so it is dropped here; an image with see-through pixels would lose
    // them.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
        return QStringLiteral("cannot encode %1: %2").arg(path, writer.errorString());
    return writeBytes(buffer.data().toStdString(), path);
}

QString PictureFile::writeBytes(const std::string& bytes, const QString& path)
{
    // mkpath also succeeds when the folder exists, so pictures sharing a folder can be written in
    // turn.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("cannot make the folder of ") + path;
    std::string error;
    if (!base::AtomicFile::write(path.toStdString(), bytes, &error))
        return QStringLiteral("cannot write %1: %2").arg(path, QString::fromStdString(error));
    return {};
}
