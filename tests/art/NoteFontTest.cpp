// The face the sticky notes ask for comes from the bundle, with the letters people write.

#include "platform/base/Bundle.h"
#include "platform/base/Path.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontFace.h"

#include <QRawFont>
#include <QString>

#include <gtest/gtest.h>

// The face is found by its asked-for name and then judged by the file it comes from, so a silent
// fallback to the system face fails here.
TEST(NoteFont, MarkerFeltIsTheBundledHandwritingFaceWithAccentedLetters)
{
    // The main bundle outlives this test, so its path is kept here and put back at the end.
    std::string saved = base::Bundle::mainBundle().resourcePath();
    base::Bundle::mainBundle().setResourcePath(PINDREL_BUILD_BUNDLE_DIR);

    auto font = ui::Font::fontWithName("MarkerFelt-Thin", 16);
    auto face = font.face();
    ASSERT_TRUE(face);
    EXPECT_EQ(base::Path::lastComponent(face->path()), "ComicNeue-Regular.otf");
    EXPECT_NE(face, ui::Font::systemFontOfSize(16).face());
    EXPECT_GT(font.lineHeight(), 16);

    // QRawFont reads this one file and borrows no glyphs from other fonts, so a missing letter
    // shows.
    QRawFont raw(QString::fromStdString(face->path()), 16);
    ASSERT_TRUE(raw.isValid());
    for (QChar letter : QStringLiteral("àâäçéèêëîïôöùûüÿñßøåæœłńśźżčěřšžőű€ÀÉÖÜÑŁŽ"))
        EXPECT_TRUE(raw.supportsCharacter(letter)) << "no glyph for " << QString(letter).toStdString();

    base::Bundle::mainBundle().setResourcePath(saved);
}
