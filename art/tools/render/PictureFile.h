#pragma once

#include "ArtPicture.h"

#include <QImage>
#include <QString>

#include <string>

// Writes the pictures of the bundle. A file is replaced whole or not at all, so a build stopped
// half-way leaves no broken picture that looks up to date.
class PictureFile {
public:
    // Each: empty when written, else why not. The folder is made when missing.
    static QString write(const ArtPicture& picture, const QString& bundleFolder);
    static QString writePng(const QImage& image, const QString& path);
    static QString writeJpeg(const QImage& image, const QString& path, int quality);

private:
    static QString writeBytes(const std::string& bytes, const QString& path);
};
