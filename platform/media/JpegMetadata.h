#pragma once

#include <string>
#include <string_view>

namespace media {

// What a JPEG's marker segments say about showing its pixels, which a bare DCT decode ignores.
struct JpegMetadata {
    int exifOrientation = 1;  // 1-8 as in EXIF; 1 when absent or unreadable
    std::string iccProfile;   // the APP2 ICC_PROFILE chunks joined in sequence order; empty if none or incomplete
};

// Reads the segments before the first scan; never fails (what is unreadable counts as absent).
JpegMetadata readJpegMetadata(std::string_view bytes);

} // namespace media
