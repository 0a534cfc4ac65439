#pragma once

// Platform-internal: the Qt font engine behind a FontFace. Application code never includes it.

#include "platform/ui/FontFace.h"

#include <QPainterPath>
#include <QRawFont>
#include <QString>

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace ui {

// Loaded at one pixel per font unit, so every value read from the engine is a design value that
// no hinting has touched; callers get ems.
struct FontFace::Backend {
    explicit Backend(QRawFont font);

    // One glyph per code point of text (0 where the face has none).
    std::vector<std::uint32_t> glyphsForText(const QString& text) const;
    // Advances in ems, each with the kerning towards the glyph after it.
    std::vector<float> kernedAdvances(const std::vector<std::uint32_t>& glyphs) const;
    // The outline in ems, baseline at y = 0, y growing downwards.
    QPainterPath outline(std::uint32_t glyph) const;

    float unitsPerEm() const { return unitsPerEm_; }
    const QRawFont& font() const { return font_; }

private:
    QRawFont font_;
    float unitsPerEm_;
    mutable std::mutex mutex_;
    mutable std::unordered_map<std::uint32_t, QPainterPath> outlines_;
};

} // namespace ui
