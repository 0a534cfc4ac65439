#pragma once

#include <QSize>
#include <QString>

#include <array>

// A seed folder of the bundle and the pixel sizes its pictures are made at.
struct DeviceFolder {
    QString name;
    QSize background;
    // A full-screen frame is stretched over the whole screen; a band frame over a band of it.
    QSize fullFrame;
    QSize bandFrame;
    double decorationScale;
    // A tablet's screen has another aspect than the phone's the backgrounds are drawn for.
    bool tablet;
};

inline const std::array<DeviceFolder, 3>& deviceFolders()
{
    static const std::array<DeviceFolder, 3> folders = {{
        {QStringLiteral("iphone"), {320, 480}, {320, 480}, {320, 270}, 1.0, false},
        {QStringLiteral("iphone_retina"), {640, 960}, {640, 960}, {640, 540}, 2.0, false},
        {QStringLiteral("ipad"), {768, 1024}, {768, 960}, {768, 648}, 1.5, true},
    }};
    return folders;
}
