#include "catalogue/PictureCatalogue.h"

#include "core/DBManager.h"
#include "core/SqlStatement.h"
#include "platform/base/FileManager.h"
#include "platform/base/Path.h"

using base::FileManager;
using base::Path;

PictureCatalogue::PictureCatalogue(std::string table)
    : insertSql_("INSERT INTO " + table + " (filename, thumbnail) VALUES (?, ?)"),
      listSql_("SELECT id, filename, thumbnail FROM " + table)
{
}

void PictureCatalogue::fill(const std::string& folder) const
{
    for (const auto& name : FileManager::contentsOfDirectory(Path::join(folder, "thumbnails"))) {
        bool isDirectory = false;
        if (FileManager::fileExists(Path::join(folder, name), &isDirectory) && !isDirectory)
            insert(name, name);
    }
}

std::vector<PictureCatalogue::Row> PictureCatalogue::all() const
{
    std::vector<Row> rows;
    SqlStatement statement(DBManager::getInstance().getDatabase(), listSql_.c_str());
    while (statement.step())
        rows.push_back({statement.columnInt(0), statement.columnText(1), statement.columnText(2)});
    return rows;
}

void PictureCatalogue::insert(const std::string& filename, const std::string& thumbnail) const
{
    SqlStatement statement(DBManager::getInstance().getDatabase(), insertSql_.c_str());
    statement.bindText(1, filename);
    statement.bindText(2, thumbnail);
    statement.execute();
}

bool PictureCatalogue::install(const std::string& path, const std::string& folder, ThumbnailMaker makeThumbnail) const
{
    std::string name = Path::lastComponent(path);
    std::string destination = Path::join(folder, name);
    if (!FileManager::moveItem(path, destination))
        return false;
    makeThumbnail(destination);
    insert(name, name);
    return true;
}
