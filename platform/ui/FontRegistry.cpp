/*
 * Turns a face name into a loaded face in two cached steps, name to file and file to face.
 * faceNamed takes the mutex and the private helpers count on it being held. The table check runs
 * before the name cache is consulted, since a changed folder empties that cache.
 */
#include "platform/ui/FontRegistry.h"

#include "platform/base/Bundle.h"
#include "platform/base/Log.h"
#include "platform/base/Path.h"
#include "platform/base/PropertyList.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontFace.h"

namespace ui {

namespace {

constexpr const char* kFontFolder = "fonts";
constexpr const char* kFontTable = "fonts.plist";

// Case matters: "FooSemiBold" matches, "FooBOLD" does not.
bool looksBold(const std::string& faceName)
{
    return faceName.find("Bold") != std::string::npos || faceName.find("bold") != std::string::npos;
}

} // namespace

FontRegistry& FontRegistry::shared()
{
    // Never destroyed: Qt's font engines cannot be released once Qt has shut down at exit.
    static FontRegistry* registry = new FontRegistry;
    return *registry;
}

// Tries the name's own row, then the bold or regular system face, then the regular one. "FooBold"
// without a row thus ends at the regular face if the bold one fails to load. The outcome, even
// null, is kept under the requested name until the folder changes.
std::shared_ptr<const FontFace> FontRegistry::faceNamed(const std::string& faceName)
{
    std::lock_guard lock(mutex_);
    readTableIfBundleMoved();
    auto known = facesByName_.find(faceName);
    if (known != facesByName_.end())
        return known->second;
    auto face = faceOfRow(faceName);
    if (!face && faceName != Font::systemFaceName)
        face = faceOfRow(looksBold(faceName) ? Font::boldSystemFaceName : Font::systemFaceName);
    if (!face)
        face = faceOfRow(Font::systemFaceName);
    facesByName_.emplace(faceName, face);
    return face;
}

void FontRegistry::readTableIfBundleMoved()
{
    std::string folder = base::Bundle::mainBundle().pathForResource(kFontFolder);
    if (tableRead_ && folder == bundleFolder_)
        return;
    bundleFolder_ = folder;
    // Set before reading, so a missing table is logged once per folder change and not at each
    // lookup.
    tableRead_ = true;
    // facesByFile_ stays, as its keys are full paths and remain right after a move.
    filesByFace_.clear();
    facesByName_.clear();
    auto table = base::PropertyList::readFile(base::Path::join(folder, kFontTable));
    const auto* rows = table ? table->as<base::PropertyDictionary>() : nullptr;
    if (!rows) {
        base::Log::line("No font table in " + folder);
        return;
    }
    for (const auto& [face, file] : *rows) {
        if (auto name = file.string())
            filesByFace_.emplace(face, base::Path::join(folder, *name));
    }
}

std::shared_ptr<const FontFace> FontRegistry::faceOfRow(const std::string& faceName)
{
    auto row = filesByFace_.find(faceName);
    return row == filesByFace_.end() ? nullptr : faceOfFile(row->second);
}

// Caching by path lets several names that point to one file share a single face.
std::shared_ptr<const FontFace> FontRegistry::faceOfFile(const std::string& path)
{
    auto loaded = facesByFile_.find(path);
    if (loaded != facesByFile_.end())
        return loaded->second;
    auto face = FontFace::fromFile(path);
    if (!face)
        base::Log::line("Cannot load the font file " + path);
    facesByFile_.emplace(path, face);
    return face;
}

} // namespace ui
