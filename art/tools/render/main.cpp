// pindrel_art_render KIND SOURCE BUNDLE_FOLDER [TABLET_SOURCE]
// Renders one art source into the bundle folder (the build runs it once per source). KIND is
// interface, background, frame, decoration or icon (whose folder is the icon theme's, not the
// bundle). Exits 1 with one line naming the source on failure.

#include "ArtRenderer.h"
#include "PictureFile.h"
#include "SvgPicture.h"

#include <cstdio>
#include <optional>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: pindrel_art_render interface|background|frame|decoration|icon SOURCE BUNDLE_FOLDER "
                         "[TABLET_SOURCE]\n");
    return 2;
}

QString render(ArtKind kind, const QString& source, const QString& tabletSource, const QString& bundleFolder)
{
    auto loaded = SvgPicture::load(source);
    if (!loaded.picture)
        return loaded.problem;
    SvgPicture::Loaded tablet;
    if (!tabletSource.isEmpty()) {
        tablet = SvgPicture::load(tabletSource);
        if (!tablet.picture)
            return tablet.problem;
    }
    auto made = ArtRenderer::make(kind, *loaded.picture, tablet.picture.get());
    if (!made.problem.isEmpty())
        return made.problem;
    for (const ArtPicture& picture : made.pictures) {
        QString problem = PictureFile::write(picture, bundleFolder);
        if (!problem.isEmpty())
            return source + ": " + problem;
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    std::optional<ArtKind> kind = argc >= 2 ? artKindNamed(argv[1]) : std::nullopt;
    if (argc < 4 || argc > 5 || !kind)
        return usage();
    QString tabletSource = argc == 5 ? QString::fromLocal8Bit(argv[4]) : QString();
    QString problem = render(*kind, QString::fromLocal8Bit(argv[2]), tabletSource, QString::fromLocal8Bit(argv[3]));
    if (problem.isEmpty())
        return 0;
    std::fprintf(stderr, "art: %s\n", qPrintable(problem));
    return 1;
}
