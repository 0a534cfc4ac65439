#pragma once

#include "platform/media/Image.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/LineBreakMode.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/TextLayout.h"

#include <optional>
#include <string>

namespace ui {

class GraphicsContext;

// Text drawn antialiased at device pixels and kept as a picture, so that drawing unchanged text
// again is a blit. The lines are laid out in the box's width, aligned across it, and the block of
// lines is centred vertically in the box. Under a rotation or an uneven scale it draws the
// outlines directly instead.
class TextPicture {
public:
    struct Style {
        Font font = Font::systemFontOfSize(17);
        Color color = Color::black();
        TextAlignment alignment = TextAlignment::Left;
        int maxLines = 1; // 0: no limit
        LineBreakMode lineBreakMode = LineBreakMode::TailTruncation;
        bool operator==(const Style&) const = default;
    };

    void draw(GraphicsContext& context, const std::string& text, const Style& style, Rect box);
    // Drops what is kept (a view leaving the screen).
    void clear();

    // The lines as they were last laid out (empty before the first draw).
    const TextLayout* layout() const { return layout_ ? &*layout_ : nullptr; }

private:
    struct LayoutKey {
        std::string text;
        Font font;
        TextLayout::Limits limits;
        bool operator==(const LayoutKey&) const = default;
    };
    struct PictureKey {
        Color color;
        TextAlignment alignment = TextAlignment::Left;
        float scale = 0;
        bool operator==(const PictureKey&) const = default;
    };

    const TextLayout& layoutFor(const std::string& text, const Style& style, float width);

    std::optional<LayoutKey> layoutKey_;
    std::optional<TextLayout> layout_;
    std::optional<PictureKey> pictureKey_;
    std::optional<media::Image> picture_;
    // Device pixels from the block's snapped origin to the picture's top left.
    int pictureOffsetX_ = 0;
    int pictureOffsetY_ = 0;
};

} // namespace ui
