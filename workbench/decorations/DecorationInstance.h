#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <string>

// One decoration placed on the photo. Shared, not copied, between the main screen's list and the
// note editor, which changes it in place. Its identity is never reused.
class DecorationInstance {
public:
    int instanceID() const { return instanceID_; }
    void setInstanceID(int instanceID) { instanceID_ = instanceID; }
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
    int instanceID_ = 0;
    std::string filename_;
    int type_ = 0;
    std::string text_;
    ui::Color textColor_ = ui::Color::black();
    ui::Font textFont_;
};
