/*
 * Derives a decoration's kind from how its file name ends.
 */
#include "catalogue/Decoration.h"

namespace {
bool endsWith(const std::string& text, const std::string& suffix)
{
    // The size test must come first, or the subtraction wraps for a short text.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
} // namespace

int Decoration::typeForFilename(const std::string& filename)
{
    if (endsWith(filename, "note.png"))
        return kStickyNote;
    if (endsWith(filename, "bubble.png"))
        return kSpeechBubble;
    return kSticker;
}
