/*
 * Wraps one SQLite statement so that callers bind, step and read without checking for failure: a
 * null statement_ marks a failed preparation, and the methods test it before they touch SQLite.
 */
#include "core/SqlStatement.h"

#include <sqlite3.h>

SqlStatement::SqlStatement(sqlite3* database, const char* sql)
{
    if (!database || sqlite3_prepare_v2(database, sql, -1, &statement_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(statement_);
}

void SqlStatement::bindText(int index, const std::optional<std::string>& text)
{
    if (!statement_)
        return;
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may be gone before the
    // statement runs. The length of -1 reads up to the first zero byte.
    if (text)
        sqlite3_bind_text(statement_, index, text->c_str(), -1, SQLITE_TRANSIENT);
    else
        sqlite3_bind_null(statement_, index);
}

void SqlStatement::bindInt(int index, int value)
{
    if (statement_)
        sqlite3_bind_int(statement_, index, value);
}

bool SqlStatement::step()
{
    // False means the end of the rows or an error alike.
    return statement_ && sqlite3_step(statement_) == SQLITE_ROW;
}

bool SqlStatement::execute()
{
    return statement_ && sqlite3_step(statement_) == SQLITE_DONE;
}

int SqlStatement::columnInt(int column) const
{
    return statement_ ? sqlite3_column_int(statement_, column) : 0;
}

std::string SqlStatement::columnText(int column) const
{
    const unsigned char* text = statement_ ? sqlite3_column_text(statement_, column) : nullptr;
    // SQLite's buffer lasts only until the next step or finalize, hence the copy.
    return text ? reinterpret_cast<const char*>(text) : std::string();
}
