#include "catalogue/BatchInsertion.h"

#include "core/DBManager.h"

#include <sqlite3.h>

std::vector<bool> BatchInsertion::insertAll(std::size_t count, const RowInsert& insertRow)
{
    if (count == 0)
        return {};
    if (insertedInOneTransaction(count, insertRow))
        return std::vector<bool>(count, true);
    return insertedOneByOne(count, insertRow);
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
