#pragma once

#include "catalogue/InstallationJournal.h"

#include <string>
#include <vector>

class ThumbnailMaker;

// The shared working of the background and screen-frame catalogues: a table of file names of the
// pictures in one resource folder, each with a thumbnail of the same name.
class PictureCatalogue {
public:
    struct Row {
        int id = 0;
        std::string filename;
        std::string thumbnail;
    };
    using ThumbnailFunction = void (*)(const std::string& picturePath);

    explicit PictureCatalogue(std::string table);

    // Registers, in listing order, every thumbnail in folder/"thumbnails" whose picture is in folder.
    void fill(const std::string& folder) const;
    // Every row; a batch installation cut short is undone first.
    std::vector<Row> all() const;
    // False when the row could not be written (closed database, missing table).
    bool insert(const std::string& filename, const std::string& thumbnail) const;
    // Moves the picture into the folder, never replacing one of the same name, makes its thumbnail
    // and registers it. False, with the file left where it was, when the move fails.
    bool install(const std::string& path, const std::string& folder, ThumbnailFunction makeThumbnail) const;
    // install() for every path in order, with the same files, thumbnails and rows as one call after
    // another, but with the thumbnails made on every core and the rows written in one transaction.
    // A picture whose row cannot be written goes back where it came from, without its thumbnail.
    // A process that dies midway leaves nothing that the next use of the catalogue keeps.
    void installAll(const std::vector<std::string>& paths, const std::string& folder,
                    const ThumbnailMaker& thumbnails) const;

private:
    std::string insertSql_;
    std::string listSql_;
    InstallationJournal journal_;
};
