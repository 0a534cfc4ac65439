#pragma once

#include <QByteArray>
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
        // Empty when the picture loaded; else "<path>: what is wrong with it".
        QString problem;
    };
    struct Rendered {
        QImage image;
        QString problem;
    };

    // Null with a problem (naming path) when the file breaks the source rules or Qt SVG cannot
    // read it. Qt SVG's warnings count as problems from the first load on.
    static Loaded load(const QString& path);
    // The same for a source already in memory; path only names it.
    static Loaded fromData(const QString& path, const QByteArray& data);
    ~SvgPicture();

    const QString& path() const { return path_; }
    QSizeF pointSize() const { return pointSize_; }
    // The source's coordinates that its canvas shows, and its text as read.
    QRectF viewBox() const;
    const QByteArray& data() const { return data_; }

    // A picture of pixelSize, transparent where the source draws nothing, with the source's
    // canvas stretched onto target (which may reach past the picture: that part is cropped).
    Rendered render(QSize pixelSize, const QRectF& target) const;
    Rendered render(QSize pixelSize) const { return render(pixelSize, QRectF(QPointF(0, 0), QSizeF(pixelSize))); }

private:
    SvgPicture(QString path, QByteArray data, QSizeF pointSize, std::unique_ptr<QSvgRenderer> renderer);

    QString path_;
    QByteArray data_;
    QSizeF pointSize_;
    std::unique_ptr<QSvgRenderer> renderer_;
};
