/*
 * Runs a table of picture names whose SQL is built once from the table's name. A picture is moved
 * in first, then gets its thumbnail, then its row. The batch does each of these steps for all
 * files before the next one, with a journal around the whole, so that an interrupted batch can be
 * undone when the catalogue is next listed or installed into.
 */
#include "catalogue/PictureCatalogue.h"

#include "catalogue/BatchInsertion.h"
#include "catalogue/MovedFile.h"
#include "common/ThumbnailMaker.h"
#include "core/DBManager.h"
#include "core/SqlStatement.h"
#include "platform/base/FileManager.h"
#include "platform/base/Path.h"

using base::FileManager;
using base::Path;

// The table name is joined into the text because SQL cannot bind a name as a parameter; the values
// are bound.
PictureCatalogue::PictureCatalogue(std::string table)
    : insertSql_("INSERT INTO " + table + " (filename, thumbnail) VALUES (?, ?)"),
      listSql_("SELECT id, filename, thumbnail FROM " + table), journal_(table)
{
}

void PictureCatalogue::fill(const std::string& folder) const
{
    for (const auto& name : FileManager::contentsOfDirectory(Path::join(folder, "thumbnails"))) {
        bool isDirectory = false;
        // A thumbnail whose picture is missing, or whose name belongs to a folder, gets no row.
        if (FileManager::fileExists(Path::join(folder, name), &isDirectory) && !isDirectory)
            insert(name, name);
    }
}

std::vector<PictureCatalogue::Row> PictureCatalogue::all() const
{
    journal_.recoverInterrupted();
    std::vector<Row> rows;
    SqlStatement statement(DBManager::getInstance().getDatabase(), listSql_.c_str());
    while (statement.step())
        rows.push_back({statement.columnInt(0), statement.columnText(1), statement.columnText(2)});
    return rows;
}

bool PictureCatalogue::insert(const std::string& filename, const std::string& thumbnail) const
{
    SqlStatement statement(DBManager::getInstance().getDatabase(), insertSql_.c_str());
    statement.bindText(1, filename);
    statement.bindText(2, thumbnail);
    return statement.execute();
}

bool PictureCatalogue::install(const std::string& path, const std::string& folder,
                               ThumbnailFunction makeThumbnail) const
{
    std::string name = Path::lastComponent(path);
    std::string destination = Path::join(folder, name);
    if (!FileManager::moveItem(path, destination))
        return false;
    // Made from the destination, since the file has already left its old path.
    makeThumbnail(destination);
    insert(name, name);
    return true;
}

void PictureCatalogue::installAll(const std::vector<std::string>& paths, const std::string& folder,
                                  const ThumbnailMaker& thumbnails) const
{
    journal_.recoverInterrupted();
    // Noted before any move, so the journal lists only names new to the folder and an undo leaves
    // older pictures alone.
    journal_.begin(folder, paths);
    // Moved one after another, in order, so a name met twice goes to its first file as in a loop.
    std::vector<MovedFile> moved;
    for (const auto& path : paths) {
        // With a/sky.png and b/sky.png, the second move is refused because the name is taken:
        // b/sky.png stays put and there is one row.
        if (auto file = MovedFile::moveInto(path, folder))
            moved.push_back(std::move(*file));
    }
    std::vector<std::string> pictures;
    for (const auto& file : moved)
        pictures.push_back(file.destination());
    thumbnails.makeAll(pictures);

    auto thumbnailOf = [&](const MovedFile& file) { return Path::join(thumbnails.thumbnailFolder(), file.name()); };
    BatchInsertion::Alongside alongside{{}, {folder, thumbnails.thumbnailFolder()}};
    for (const auto& file : moved) {
        // A picture whose thumbnail could not be made still gets its row; there is just no
        // thumbnail file to flush.
        if (FileManager::fileExists(thumbnailOf(file)))
            alongside.files.push_back(thumbnailOf(file));
    }
    BatchInsertion::insertMoved(
        moved, alongside, [&](const MovedFile& file) { return insert(file.name(), file.name()); },
        [&](const MovedFile& file) {
            // Runs for a refused row just before insertMoved moves the picture itself back.
            if (FileManager::fileExists(thumbnailOf(file)))
                FileManager::removeItem(thumbnailOf(file));
        });
    // Comes last: until the rows are settled, the journal is what lets an interrupted batch be
    // undone.
    journal_.end();
}
