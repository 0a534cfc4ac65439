#pragma once

#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement, finalized when it goes out of scope. A statement that could not be
// prepared (closed database, missing table) steps to no rows and binds nothing.
class SqlStatement {
public:
    SqlStatement(sqlite3* database, const char* sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool isPrepared() const { return statement_ != nullptr; }

    // A missing text binds SQL NULL. Parameters are numbered from 1.
    void bindText(int index, const std::optional<std::string>& text);
    void bindInt(int index, int value);

    // True while a row is available.
    bool step();
    // True when the statement ran to completion.
    bool execute();

    int columnInt(int column) const;
    // NULL reads as empty text.
    std::string columnText(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
};
