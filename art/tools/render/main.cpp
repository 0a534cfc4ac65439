// pindrel_art_render KIND SOURCE BUNDLE_FOLDER [TABLET_SOURCE]
// Renders one art source into the bundle folder (the build runs it once per source). KIND is
// interface, background, frame or decoration. Exits 1 with one line naming the source on failure.

#include "ArtRenderer.h"
#include "QtSvgWarnings.h"

#include <cstdio>
#include <cstring>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: pindrel_art_render interface|background|frame|decoration SOURCE BUNDLE_FOLDER "
                         "[TABLET_SOURCE]\n");
    return 2;
}

QString render(const ArtRenderer& renderer, const char* kind, const QString& source, const QString& tabletSource)
{
    if (std::strcmp(kind, "interface") == 0)
        return renderer.renderInterface(source);
    if (std::strcmp(kind, "background") == 0)
        return renderer.renderBackground(source, tabletSource);
    if (std::strcmp(kind, "frame") == 0)
        return renderer.renderFrame(source);
    return renderer.renderDecoration(source);
}

bool isKind(const char* kind)
{
    for (const char* known : {"interface", "background", "frame", "decoration"}) {
        if (std::strcmp(kind, known) == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5 || !isKind(argv[1]))
        return usage();
    QtSvgWarnings::install();
    ArtRenderer renderer(QString::fromLocal8Bit(argv[3]));
    QString tabletSource = argc == 5 ? QString::fromLocal8Bit(argv[4]) : QString();
    QString problem = render(renderer, argv[1], QString::fromLocal8Bit(argv[2]), tabletSource);
    if (problem.isEmpty())
        return 0;
    std::fprintf(stderr, "art: %s\n", qPrintable(problem));
    return 1;
}
