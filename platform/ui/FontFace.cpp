/*
 * Reads a font file through Qt and hands out its glyph indexes, advances, outlines and vertical
 * metrics in ems. The loader sizes the engine at one pixel per font unit, so dividing by units per
 * em is the only conversion left. The three glyph lookups share one mutex, which also guards the
 * outline cache, because one face serves many fonts.
 */
#include "platform/ui/FontFace.h"

#include "platform/base/Log.h"
#include "platform/base/OffscreenApplication.h"
#include "platform/ui/FontFaceBackend.h"

#include <QFile>

namespace ui {

// The units are read from font_, not from the moved-out parameter; this relies on font_ being
// declared first.
FontFace::Backend::Backend(QRawFont font) : font_(std::move(font)), unitsPerEm_(float(font_.unitsPerEm())) {}

std::vector<std::uint32_t> FontFace::Backend::glyphsForText(const QString& text) const
{
    std::vector<std::uint32_t> glyphs(std::size_t(text.size()));
    int count = int(glyphs.size());
    // count goes in as the buffer's capacity and comes back as the glyphs written: a surrogate
    // pair takes two slots but yields one glyph, so the vector is trimmed.
    std::lock_guard lock(mutex_);
    if (!font_.glyphIndexesForChars(text.constData(), int(text.size()), glyphs.data(), &count))
        count = 0;
    glyphs.resize(std::size_t(count));
    return glyphs;
}

std::vector<float> FontFace::Backend::kernedAdvances(const std::vector<std::uint32_t>& glyphs) const
{
    std::vector<float> advances(glyphs.size());
    if (glyphs.empty())
        return advances;
    std::vector<QPointF> points(glyphs.size());
    {
        std::lock_guard lock(mutex_);
        font_.advancesForGlyphIndexes(glyphs.data(), points.data(), int(glyphs.size()),
                                      QRawFont::KernedAdvances | QRawFont::UseDesignMetrics);
    }
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        advances[i] = float(points[i].x()) / unitsPerEm_;
    return advances;
}

QPainterPath FontFace::Backend::outline(std::uint32_t glyph) const
{
    std::lock_guard lock(mutex_);
    // The lock spans lookup and insertion, and the path is copied out before it is released.
    auto found = outlines_.find(glyph);
    if (found != outlines_.end())
        return found->second;
    QPainterPath path = font_.pathForGlyph(glyph);
    path = QTransform::fromScale(1 / unitsPerEm_, 1 / unitsPerEm_).map(path);
    return outlines_.emplace(glyph, std::move(path)).first->second;
}

std::shared_ptr<const FontFace> FontFace::fromFile(const std::string& path)
{
    // Qt's font engines come from its GUI application object.
    if (!base::OffscreenApplication::ensure()) {
        base::Log::line("Fonts need a GUI application object; cannot load " + path);
        return nullptr;
    }
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    QRawFont font(file.readAll(), 12, QFont::PreferNoHinting);
    // Units per em later serve as divisor, so zero must be refused here.
    if (!font.isValid() || font.unitsPerEm() <= 0)
        return nullptr;
    // Replaces the provisional size of 12: with 2048 units per em, an advance of 1024 units now
    // reads as 1024 pixels, or 0.5 em.
    font.setPixelSize(font.unitsPerEm());
    return std::shared_ptr<const FontFace>(new FontFace(path, std::make_unique<Backend>(std::move(font))));
}

FontFace::FontFace(std::string path, std::unique_ptr<Backend> backend)
    : path_(std::move(path)), backend_(std::move(backend))
{
    const QRawFont& font = backend_->font();
    const float em = backend_->unitsPerEm();
    ascent_ = float(font.ascent()) / em;
    descent_ = float(font.descent()) / em;
    leading_ = float(font.leading()) / em;
}

// Defined here because unique_ptr needs the complete Backend to delete it.
FontFace::~FontFace() = default;

} // namespace ui
