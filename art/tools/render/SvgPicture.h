#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QSvgRenderer;

// One SVG source, checked and parsed once, rendered at any pixel size.
class SvgPicture {
public:
    struct Loaded {
        std::unique_ptr<SvgPicture> picture;
        // Empty when the picture loaded; else what is wrong with the file.
        QString problem;
    };
    struct Rendered {
        QImage image;
        QString problem;
    };

    // Null with a problem when the file breaks the source rules or Qt SVG cannot read it.
    static Loaded load(const QString& path);
    ~SvgPicture();

    const QString& path() const { return path_; }
    QSizeF pointSize() const { return pointSize_; }

    // A picture of pixelSize, transparent where the source draws nothing, with the source's
    // canvas stretched onto target (which may reach past the picture: that part is cropped).
    Rendered render(QSize pixelSize, const QRectF& target) const;
    Rendered render(QSize pixelSize) const { return render(pixelSize, QRectF(QPointF(0, 0), QSizeF(pixelSize))); }

private:
    SvgPicture(QString path, QSizeF pointSize, std::unique_ptr<QSvgRenderer> renderer);

    QString path_;
    QSizeF pointSize_;
    std::unique_ptr<QSvgRenderer> renderer_;
};
