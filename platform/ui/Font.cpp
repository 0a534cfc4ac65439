/*
 * Scales the metrics of the face found in FontRegistry by the point size, giving 0 without a face.
 * The face is looked up again on each call.
 */
#include "platform/ui/Font.h"

#include "platform/ui/FontFace.h"
#include "platform/ui/FontRegistry.h"

namespace ui {

std::shared_ptr<const FontFace> Font::face() const
{
    return FontRegistry::shared().faceNamed(faceName_);
}

float Font::ascender() const
{
    auto resolved = face();
    return resolved ? resolved->ascent() * pointSize_ : 0;
}

float Font::descender() const
{
    auto resolved = face();
    return resolved ? -resolved->descent() * pointSize_ : 0;
}

float Font::lineHeight() const
{
    auto resolved = face();
    return resolved ? resolved->lineHeight() * pointSize_ : 0;
}

} // namespace ui
