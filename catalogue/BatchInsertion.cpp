#include "catalogue/BatchInsertion.h"

#include "catalogue/MovedFile.h"
#include "core/DBManager.h"
#include "platform/base/FileSync.h"
#include "platform/base/Log.h"

#include <sqlite3.h>

std::vector<bool> BatchInsertion::insertAll(std::size_t count, const RowInsert& insertRow)
{
    if (count == 0)
        return {};
    if (insertedInOneTransaction(count, insertRow))
        return std::vector<bool>(count, true);
    return insertedOneByOne(count, insertRow);
}

void BatchInsertion::insertMoved(const std::vector<MovedFile>& moved, const Alongside& alongside,
                                 const MovedRowInsert& insertRow, const RefusedCleanUp& cleanUpRefused)
{
    makeDurable(moved, alongside);
    auto inserted = insertAll(moved.size(), [&](std::size_t index) { return insertRow(moved[index]); });
    for (std::size_t index = 0; index < moved.size(); ++index) {
        if (inserted[index])
            continue;
        cleanUpRefused(moved[index]);
        moved[index].moveBack();
    }
}

// Before the transaction, not inside it: the rows' lock is not held while the disk is waited for.
void BatchInsertion::makeDurable(const std::vector<MovedFile>& moved, const Alongside& alongside)
{
    if (moved.empty() && alongside.files.empty())
        return;
    std::vector<std::string> files = alongside.files;
    for (const auto& file : moved)
        files.push_back(file.destination());
    std::string reason;
    // A disk that cannot promise durability still takes the rows: the pictures are there now.
    if (!base::FileSync::syncFilesInFolders(files, alongside.folders, &reason))
        base::Log::line("cannot make the installed pictures durable: " + reason);
}

bool BatchInsertion::insertedInOneTransaction(std::size_t count, const RowInsert& insertRow)
{
    DBManager& database = DBManager::getInstance();
    sqlite3* connection = database.getDatabase();
    // A transaction someone else began is theirs to end: rolling ours back would undo their work.
    if (!connection || !sqlite3_get_autocommit(connection) || !database.execDDL("BEGIN"))
        return false;
    bool allInserted = true;
    for (std::size_t index = 0; index < count && allInserted; ++index)
        allInserted = insertRow(index);
    if (allInserted && database.execDDL("COMMIT"))
        return true;
    // SQLite may have ended the transaction itself (a full disk, an I/O error).
    if (!sqlite3_get_autocommit(connection))
        database.execDDL("ROLLBACK");
    return false;
}

std::vector<bool> BatchInsertion::insertedOneByOne(std::size_t count, const RowInsert& insertRow)
{
    std::vector<bool> inserted(count, false);
    for (std::size_t index = 0; index < count; ++index)
        inserted[index] = insertRow(index);
    return inserted;
}
