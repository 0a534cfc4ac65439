#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QSize>

#include <cstdint>
#include <optional>
#include <string>

namespace media {

// Reads one encoded picture held in memory, recognised by its content alone. The bytes must
// outlive the reader (they are not copied). A whole JPEG or PNG is decoded directly; Qt's reader
// (whose first use loads every image plugin) is set up only for what needs it.
class PictureReader {
public:
    explicit PictureReader(const std::string& bytes);
    PictureReader(const PictureReader&) = delete;
    PictureReader& operator=(const PictureReader&) = delete;

    bool isPicture();
    bool isJpeg();
    // Whether the decoder itself produces a smaller picture (JPEG's DCT scaling), so a reduced
    // read never allocates the whole picture. Qt's PNG reader also accepts a scaled size, but it
    // decodes every row at full size first.
    bool decodesAtReducedSize() { return isJpeg(); }
    // The size with the stored orientation applied.
    QSize uprightSize();

    // Both decode once; null when the data is incomplete or corrupt.
    std::optional<QImage> readWhole();
    std::optional<QImage> readUprightSize(QSize target);

private:
    void prepareQtReader();
    bool orientationSwapsAxes() const;
    std::optional<QImage> readDirectly() const;
    std::optional<QImage> readChecked();
    static std::int64_t allocationLimitBytes();

    const std::string& bytes_;
    QByteArray data_;
    QBuffer buffer_;
    QImageReader reader_;
    bool qtReaderPrepared_ = false;
    QByteArray format_;
    QSize uprightSize_;
};

} // namespace media
