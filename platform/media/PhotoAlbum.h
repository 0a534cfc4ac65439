#pragma once

#include "platform/media/Image.h"

#include <string>

namespace media {

// The photo album: a folder named after the application inside the Pictures folder, where saved
// pictures go as PNG files named by the time of saving.
class PhotoAlbum {
public:
    struct SaveResult {
        bool saved = false;
        std::string path;  // the new file, when saved
        std::string error; // a sentence for the user, when not
    };

    // The album folder (it may not exist yet).
    static std::string albumDirectory();

    // Writes a new file "<application> <date> at <hh.mm.ss>.png" in local time (" 2", " 3"... for
    // more in the same second), making the folder when missing. The file appears whole or not at
    // all, and no existing file is ever replaced; on failure nothing is left behind, nor (where the
    // file system has unnamed files, as Linux's usual ones do) when the process dies midway.
    static SaveResult writeImageToSavedPhotosAlbum(const Image& image);
};

} // namespace media
