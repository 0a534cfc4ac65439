#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <string>

// One decoration of the catalogue. The text fields are what a newly placed note shows.
class Decoration {
public:
    // Kind codes, stored in the "type" column.
    static constexpr int kSticker = 0;
    static constexpr int kStickyNote = 1;
    static constexpr int kSpeechBubble = 2;

    // The kind follows from the file name alone; the test is case-sensitive and notes come first.
    static int typeForFilename(const std::string& filename);

    int decorationID() const { return decorationID_; }
    void setDecorationID(int id) { decorationID_ = id; }
    const std::string& filename() const { return filename_; }
    void setFilename(std::string filename) { filename_ = std::move(filename); }
    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    const ui::Color& textColor() const { return textColor_; }
    void setTextColor(ui::Color color) { textColor_ = color; }
    const ui::Font& textFont() const { return textFont_; }
    void setTextFont(ui::Font font) { textFont_ = std::move(font); }

private:
    int decorationID_ = 0;
    std::string filename_;
    int type_ = kSticker;
    std::string text_;
    ui::Color textColor_ = ui::Color::black();
    ui::Font textFont_;
};
