#pragma once

#include <memory>
#include <string>

namespace ui {

class FontFace;

// A font by face name and size in points. The face resolves to a font file of the bundle through
// its font table (fonts/fonts.plist); a face the table lacks is drawn with the system face.
class Font {
public:
    // The faces the table must name: the regular and the bold system face.
    static constexpr const char* systemFaceName = "System";
    static constexpr const char* boldSystemFaceName = "System-Bold";

    Font() = default;
    Font(std::string faceName, float pointSize) : faceName_(std::move(faceName)), pointSize_(pointSize) {}

    static Font fontWithName(const std::string& faceName, float pointSize) { return {faceName, pointSize}; }
    static Font systemFontOfSize(float pointSize) { return {systemFaceName, pointSize}; }
    static Font boldSystemFontOfSize(float pointSize) { return {boldSystemFaceName, pointSize}; }

    const std::string& faceName() const { return faceName_; }
    float pointSize() const { return pointSize_; }
    Font withSize(float pointSize) const { return {faceName_, pointSize}; }
    bool operator==(const Font&) const = default;

    // Metrics in points from the resolved face; 0 when no font file could be loaded.
    // Above the baseline.
    float ascender() const;
    // Below the baseline, as a negative number.
    float descender() const;
    // From one baseline to the next.
    float lineHeight() const;

    // The loaded font file this font draws with; null when none could be loaded.
    std::shared_ptr<const FontFace> face() const;

private:
    std::string faceName_;
    float pointSize_ = 0;
};

} // namespace ui
