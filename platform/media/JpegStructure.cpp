/*
 * Walks a JPEG's marker segments by their declared lengths, decoding nothing, to tell whether the
 * stream reaches its end marker after at least one scan. Entropy-coded data has no length field,
 * so after a scan header the walk switches to a byte search and resumes at the marker that search
 * finds. Running out of bytes first counts as incomplete.
 */
#include "platform/media/JpegStructure.h"

#include "platform/media/JpegMarkers.h"

#include <cstddef>
#include <cstring>

namespace media {

using namespace jpeg;

namespace {

bool isStandalone(unsigned char marker)
{
    return (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01 || marker == kStartOfImage;
}

// Returns the position after the entropy-coded data that starts at position, i.e. the position of
// the next real marker (0xFF not followed by 0x00 or a restart marker), or npos.
std::size_t skipEntropyCodedData(std::string_view bytes, std::size_t position)
{
    while (position < bytes.size()) {
        const void* found = std::memchr(bytes.data() + position, kMarker, bytes.size() - position);
        if (!found)
            return std::string_view::npos;
        position = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
        if (position + 1 >= bytes.size())
            return std::string_view::npos;
        const unsigned char next = byteAt(bytes, position + 1);
        // A second 0xFF may itself begin the marker, so only one byte is skipped: in FF FF D9 the
        // search moves on by one and stops at FF D9.
        if (next == 0x00 || next == kMarker || (next >= 0xd0 && next <= 0xd7))
            position += next == kMarker ? 1 : 2;
        else
            return position;
    }
    return std::string_view::npos;
}

} // namespace

bool jpegStreamIsComplete(std::string_view bytes)
{
    if (!startsWithStartOfImage(bytes))
        return false;
    std::size_t position = 2;
    bool sawScan = false;
    while (position + 1 < bytes.size()) {
        if (byteAt(bytes, position) != kMarker)
            return false;
        const unsigned char marker = byteAt(bytes, position + 1);
        if (marker == kMarker) {  // fill byte
            ++position;
            continue;
        }
        if (marker == kEndOfImage)
            return sawScan;
        if (isStandalone(marker)) {
            position += 2;
            continue;
        }
        if (position + 3 >= bytes.size())
            return false;
        const std::size_t length = segmentLengthAt(bytes, position);
        // The length counts its own two bytes but not the marker: a length of 4 moves position on
        // by 6. That may pass the end of the bytes, which the loop conditions here and in
        // skipEntropyCodedData catch.
        if (length < 2)
            return false;
        position += 2 + length;
        if (marker == kStartOfScan) {
            sawScan = true;
            position = skipEntropyCodedData(bytes, position);
            if (position == std::string_view::npos)
                return false;
        }
    }
    return false;
}

} // namespace media
