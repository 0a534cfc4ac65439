#pragma once

#include <memory>
#include <string>

namespace ui {

// One font file, loaded once and shared by every font of its face. Metrics are in ems (multiply
// by the point size). Outlines and advances are the file's own design values, never hinted, so
// text measures and draws the same on every machine and host.
class FontFace {
public:
    // Null when the file is missing or no font.
    static std::shared_ptr<const FontFace> fromFile(const std::string& path);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return path_; }
    float ascent() const { return ascent_; }
    // Positive: how far the face reaches below the baseline.
    float descent() const { return descent_; }
    float lineHeight() const { return ascent_ + descent_ + leading_; }

    struct Backend; // the font engine behind it (platform-internal)
    const Backend& backend() const { return *backend_; }

private:
    FontFace(std::string path, std::unique_ptr<Backend> backend);

    std::string path_;
    std::unique_ptr<Backend> backend_;
    float ascent_ = 0;
    float descent_ = 0;
    float leading_ = 0;
};

} // namespace ui
