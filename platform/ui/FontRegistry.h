#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace ui {

class FontFace;

// Resolves face names to the bundle's font files through its table "fonts/fonts.plist" (a
// dictionary from face name to a file name in the same folder). Adding a face is adding a row.
// A name the table lacks falls back to the system face, the bold one for a name with "Bold".
// Each file is loaded once; the table is read again when the bundle's folder changes.
class FontRegistry {
public:
    static FontRegistry& shared();

    // Null only when not even the system face can be loaded.
    std::shared_ptr<const FontFace> faceNamed(const std::string& faceName);

private:
    void readTableIfBundleMoved();
    std::shared_ptr<const FontFace> faceOfRow(const std::string& faceName);
    std::shared_ptr<const FontFace> faceOfFile(const std::string& path);

    std::mutex mutex_;
    std::string bundleFolder_;
    bool tableRead_ = false;
    std::map<std::string, std::string> filesByFace_;
    std::map<std::string, std::shared_ptr<const FontFace>> facesByName_;
    // Null entries remember files that failed, so they are reported once.
    std::map<std::string, std::shared_ptr<const FontFace>> facesByFile_;
};

} // namespace ui
