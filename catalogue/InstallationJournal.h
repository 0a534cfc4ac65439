#pragma once

#include "platform/base/LockFile.h"

#include <memory>
#include <string>
#include <vector>

// What a batch installation is about to add to a resource folder, written down before its first
// file is moved in. The files go in before their rows are committed, so a process that dies in
// between leaves pictures that no row names; a later installation of the same package would then
// find their names taken and register nothing. The next use of the catalogue undoes such a batch:
// each file it listed that still has no row goes, with its thumbnail. A batch holds a lock while
// it runs, so that another process using the same catalogue leaves a live batch alone.
class InstallationJournal {
public:
    // The journal of one table, kept beside the database.
    explicit InstallationJournal(std::string table);

    // Writes down, durably, the paths whose names are not in the folder yet: the files the batch
    // is going to add. False (logged) when it cannot be written, when a batch before it is still
    // to be undone (its journal is kept) or another process is installing; the batch goes on
    // without it.
    bool begin(const std::string& folder, const std::vector<std::string>& paths) const;
    // The batch has ended: its rows are committed, or what it added is gone again. Removes only
    // the journal its begin() wrote.
    void end() const;
    // Undoes a batch that began and never ended; nothing when there is none or when it is still
    // under way in a live process.
    void recoverInterrupted() const;

private:
    std::string journalPath() const;
    bool hasRow(const std::string& filename) const;
    void removeJournal() const;
    void undoNotedBatch() const;
    bool takeLock() const;

    std::string table_;
    // Whether the batch under way wrote the journal (begin and end are const to their callers).
    mutable bool written_ = false;
    // Held from begin() to end(), or while a batch is undone; made on use, beside the journal.
    mutable std::unique_ptr<base::LockFile> lock_;
};
