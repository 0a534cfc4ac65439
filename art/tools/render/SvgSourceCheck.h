#pragma once

#include <QSizeF>
#include <QString>

// Reads an SVG source the way the art conventions allow it: Qt SVG renders SVG Tiny 1.2 and
// silently leaves out what it does not know (filters, masks, clip paths, patterns, CSS, pictures,
// anything in another file), so a source using any of that would build into a picture that looks
// wrong without a word.
class SvgSourceCheck {
public:
    struct Result {
        // Empty when the source keeps to the rules; else what is wrong, with the line.
        QString problem;
        // The root's width and height attributes, in points.
        QSizeF pointSize;
        // Text needs Qt's font database, which only a GUI application object gives.
        bool hasText = false;
    };

    static Result checkFile(const QString& path);
    // The same rules for a source in memory.
    static Result checkData(const QByteArray& data);
};
