#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/LineBreakMode.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/TextPicture.h"
#include "platform/ui/View.h"

#include <string>

namespace ui {

// A view that shows text: lines laid out in its width, the block centred vertically in its
// bounds. Clear background; takes no touches unless asked to. A change of text or font asks the
// parent for layout.
class Label : public View {
public:
    explicit Label(Rect frame = {});

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // System font of 17 points unless set.
    const Font& font() const { return style_.font; }
    void setFont(Font font);
    Color textColor() const { return style_.color; }
    void setTextColor(Color color);
    TextAlignment textAlignment() const { return style_.alignment; }
    void setTextAlignment(TextAlignment alignment);
    // 1 unless set; 0 means as many as the bounds hold.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return style_.lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);

    void draw(GraphicsContext& context) override;
    // The text's size within size.width (unbounded when 0), for the number of lines.
    Size sizeThatFits(Size size) const override;
    std::string displayedText() const override { return text_; }

protected:
    void didMoveToWindow() override;

private:
    void askSuperviewForLayout();
    // The lines drawn in a box of that height: the number asked for, no more than fit (but one).
    int linesShownIn(float height) const;

    std::string text_;
    int numberOfLines_ = 1;
    TextPicture::Style style_;
    TextPicture picture_;
};

} // namespace ui
