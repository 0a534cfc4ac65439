#include "platform/ui/TextMeasurement.h"

#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {

namespace {

// Lines a height holds; a height measured and rounded up holds its lines again.
int linesFitting(float height, float lineHeight)
{
    if (height <= 0 || lineHeight <= 0)
        return 0;
    // A huge bound (the largest float) means "any number of lines", not an out-of-range int.
    double lines = std::floor((double(height) + 0.01) / lineHeight);
    return int(std::clamp(lines, 0.0, double(std::numeric_limits<int>::max())));
}

Size roundedUp(Size size)
{
    return {std::ceil(size.width), std::ceil(size.height)};
}

} // namespace

Size sizeOfText(const std::string& text, const Font& font)
{
    return roundedUp(TextLayout(text, font, {0, 1, LineBreakMode::Clip}).size());
}

Size sizeOfText(const std::string& text, const Font& font, Size constrainedSize, LineBreakMode lineBreakMode)
{
    int maxLines = 0;
    if (constrainedSize.height > 0) {
        maxLines = linesFitting(constrainedSize.height, font.lineHeight());
        if (maxLines == 0)
            return {};
    }
    Size size = roundedUp(TextLayout(text, font, {std::max(0.0f, constrainedSize.width), maxLines, lineBreakMode}).size());
    if (constrainedSize.width > 0)
        size.width = std::min(size.width, constrainedSize.width);
    if (constrainedSize.height > 0)
        size.height = std::min(size.height, constrainedSize.height);
    return size;
}

} // namespace ui
