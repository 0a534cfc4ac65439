#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/LineBreakMode.h"

#include <string>

namespace ui {

// The size text takes on one line (line breaks in it count as spaces), rounded up to whole points;
// 0 x 0 for empty text.
Size sizeOfText(const std::string& text, const Font& font);

// The size text takes wrapped within constrainedSize.width: the width is that of the widest line,
// the height that of the lines that fit in constrainedSize.height (the others are dropped), both
// rounded up to whole points and never beyond the constraint. A constraint of 0 (or less) leaves
// that side unbounded. 0 x 0 for empty text.
Size sizeOfText(const std::string& text, const Font& font, Size constrainedSize,
                LineBreakMode lineBreakMode = LineBreakMode::WordWrap);

} // namespace ui
