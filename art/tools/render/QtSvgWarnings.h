#pragma once

#include <QString>
#include <QStringList>

// Qt SVG reports what it could not draw (an unresolved gradient, a broken path) as log warnings
// and draws on regardless. The renderer turns them into failures, so it collects them here.
class QtSvgWarnings {
public:
    // Routes Qt SVG's warnings into the collection; other messages go on as before. Safe to call
    // again.
    static void install();
    // The warnings since the last call, emptied.
    static QStringList take();
    // "" when there were none, else the warnings joined into one line.
    static QString takeJoined();
};
