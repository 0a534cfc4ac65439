#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QSize>

#include <optional>
#include <string>

namespace media {

// Reads one encoded picture held in memory, recognised by its content alone. The bytes must
// outlive the reader (they are not copied).
class PictureReader {
public:
    explicit PictureReader(const std::string& bytes);
    PictureReader(const PictureReader&) = delete;
    PictureReader& operator=(const PictureReader&) = delete;

    bool isPicture() const { return uprightSize_.isValid() && !uprightSize_.isEmpty(); }
    bool isJpeg() const { return format_ == "jpeg"; }
    // Whether the decoder itself produces a smaller picture (JPEG's DCT scaling), so a reduced
    // read never allocates the whole picture. Qt's PNG reader also accepts a scaled size, but it
    // decodes every row at full size first.
    bool decodesAtReducedSize() const { return isJpeg(); }
    // The size with the stored orientation applied.
    QSize uprightSize() const { return uprightSize_; }

    // Both decode once; null when the data is incomplete or corrupt.
    std::optional<QImage> readWhole();
    std::optional<QImage> readUprightSize(QSize target);

private:
    bool orientationSwapsAxes() const;
    std::optional<QImage> readChecked();

    const std::string& bytes_;
    QByteArray data_;
    QBuffer buffer_;
    QImageReader reader_;
    QByteArray format_;
    QSize uprightSize_;
};

} // namespace media
