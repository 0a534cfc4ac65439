/*
 * Opens, shares and closes the one SQLite connection, with its state guarded by a mutex. openDB
 * creates missing tables before it marks the connection open; closeDB closes at once or leaves a
 * mark that the end of the last Use acts on. A Use only puts off closing: it neither opens the
 * database nor keeps other threads' statements out.
 */
#include "core/DBManager.h"

#include "common/CommonUtils.h"
#include "platform/base/Path.h"

#include <sqlite3.h>

namespace {

const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS backgrounds (id INTEGER PRIMARY KEY AUTOINCREMENT, filename TEXT, thumbnail TEXT);",
    "CREATE TABLE IF NOT EXISTS screen_frames (id INTEGER PRIMARY KEY AUTOINCREMENT, filename TEXT, thumbnail TEXT);",
    "CREATE TABLE IF NOT EXISTS decorations (id INTEGER PRIMARY KEY AUTOINCREMENT, filename TEXT, type INTEGER);",
    "CREATE TABLE IF NOT EXISTS packages (id INTEGER PRIMARY KEY AUTOINCREMENT, filename TEXT, filesize TEXT, description TEXT, status INTEGER, type INTEGER);",
};

} // namespace

DBManager& DBManager::getInstance()
{
    static DBManager* shared = new DBManager();
    return *shared;
}

bool DBManager::openDB()
{
    std::lock_guard lock(mutex_);
    // Opening again withdraws a close that is still waiting for the last Use.
    closePending_ = false;
    if (isOpened_)
        return true;
    std::string path = base::Path::join(CommonUtils::getDBFolderPath(), "db.sqlite");
    if (sqlite3_open(path.c_str(), &database_) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must still be closed;
        // closing null does nothing.
        sqlite3_close(database_);
        database_ = nullptr;
        isOpened_ = false;
        return false;
    }
    // isOpened_ is still false here, which is why execDDL tests database_ instead; getDatabase()
    // would give null at this point.
    createDBTables();
    initData();
    isOpened_ = true;
    return true;
}

void DBManager::closeDB()
{
    std::lock_guard lock(mutex_);
    if (uses_ > 0) {
        closePending_ = isOpened_;
        return;
    }
    closeNow();
}

bool DBManager::isOpened() const
{
    std::lock_guard lock(mutex_);
    return isOpened_;
}

sqlite3* DBManager::getDatabase() const
{
    std::lock_guard lock(mutex_);
    return isOpened_ ? database_ : nullptr;
}

bool DBManager::execDDL(const std::string& sql)
{
    std::lock_guard lock(mutex_);
    return database_ && sqlite3_exec(database_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

void DBManager::createDBTables()
{
    // In one transaction a fresh database reaches the disk in one write instead of one a table.
    bool inTransaction = execDDL("BEGIN");
    for (const char* statement : kSchema)
        execDDL(statement);
    // BEGIN fails when a transaction is already running, and that transaction must not be
    // committed from here.
    if (inTransaction)
        execDDL("COMMIT");
}

void DBManager::closeNow()
{
    if (!isOpened_)
        return;
    sqlite3_close(database_);
    database_ = nullptr;
    isOpened_ = false;
    closePending_ = false;
}

void DBManager::endUse()
{
    std::lock_guard lock(mutex_);
    // With two Uses held and closeDB called meanwhile, the count goes from 2 to 1 to 0, and only
    // reaching 0 closes the connection.
    if (--uses_ == 0 && closePending_)
        closeNow();
}

DBManager::Use::Use(DBManager& manager) : manager_(manager)
{
    std::lock_guard lock(manager_.mutex_);
    ++manager_.uses_;
}

DBManager::Use::~Use()
{
    manager_.endUse();
}
