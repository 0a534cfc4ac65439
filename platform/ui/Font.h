#pragma once

#include <string>

namespace ui {

// A font by face name and size in points; the face is resolved to a bundled font file when drawn.
class Font {
public:
    Font() = default;
    Font(std::string faceName, float pointSize) : faceName_(std::move(faceName)), pointSize_(pointSize) {}

    static Font fontWithName(const std::string& faceName, float pointSize) { return {faceName, pointSize}; }

    const std::string& faceName() const { return faceName_; }
    float pointSize() const { return pointSize_; }
    bool operator==(const Font&) const = default;

private:
    std::string faceName_;
    float pointSize_ = 0;
};

} // namespace ui
