#pragma once

#include <mutex>
#include <string>

struct sqlite3;

// Owns the one connection to the catalogue database ".myDoc/db/db.sqlite" and its schema.
class DBManager {
public:
    static DBManager& getInstance();

    bool openDB();
    // Closes the connection, or, while background work holds a Use, as soon as the last one ends.
    void closeDB();
    bool isOpened() const;

    // The raw connection for the services' statements; null while closed.
    sqlite3* getDatabase() const;

    bool execDDL(const std::string& sql);
    void createDBTables();
    void initData() {}

    // Keeps the connection from being closed under background work that is using it.
    class Use {
    public:
        explicit Use(DBManager& manager);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        DBManager& manager_;
    };

private:
    DBManager() = default;
    void closeNow();
    void endUse();

    // Recursive: opening runs the schema statements through execDDL while holding it.
    mutable std::recursive_mutex mutex_;
    bool isOpened_ = false;
    sqlite3* database_ = nullptr;
    int uses_ = 0;
    bool closePending_ = false;
};
