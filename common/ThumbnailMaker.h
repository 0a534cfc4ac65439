#pragma once

#include <string>
#include <vector>

// Makes the thumbnails of one kind of picture into one thumbnails folder. Everything that depends
// on the device (the display rule reads the main screen) is settled when the maker is made, on the
// calling thread, so make() can run on any thread: it touches nothing shared but the log.
class ThumbnailMaker {
public:
    enum class Kind {
        Background, // JPEG, quality 0.6, longest side 300 on a double-density display, else 150
        Frame,      // PNG, longest side by the display rule and the picture's own height
    };
    enum class Write {
        Durable,   // flushed to the disk before it replaces the old file
        Unflushed, // replaced in one step but not flushed: for batches whose commit is the durable step
    };

    ThumbnailMaker(Kind kind, std::string thumbnailFolder, bool doubleDensity, Write write);
    // The live resource folders' "thumbnails" under the current display rule.
    static ThumbnailMaker forBackgrounds(Write write);
    static ThumbnailMaker forFrames(Write write);

    // Writes thumbnailFolder/<the picture's file name>, replacing any file of that name. A file that
    // is no picture writes nothing (and logs why).
    void make(const std::string& picturePath) const;
    // The same for every picture, on as many threads as there are cores; returns when all are done.
    // The names must differ, as they do for pictures of one folder.
    void makeAll(const std::vector<std::string>& picturePaths) const;

    const std::string& thumbnailFolder() const { return thumbnailFolder_; }

private:
    int maxPixelSizeFor(int pictureHeight) const;
    bool write(const std::string& path, const std::string& bytes) const;

    Kind kind_;
    std::string thumbnailFolder_;
    bool doubleDensity_;
    Write write_;
};
