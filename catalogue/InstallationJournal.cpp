#include "catalogue/InstallationJournal.h"

#include "common/CommonUtils.h"
#include "core/DBManager.h"
#include "core/SqlStatement.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/FileManager.h"
#include "platform/base/Log.h"
#include "platform/base/Path.h"

#include <sstream>
#include <utility>

using base::FileManager;
using base::Path;

InstallationJournal::InstallationJournal(std::string table) : table_(std::move(table)) {}

std::string InstallationJournal::journalPath() const
{
    return Path::join(CommonUtils::getDBFolderPath(), table_ + ".installing");
}

bool InstallationJournal::takeLock() const
{
    lock_ = std::make_unique<base::LockFile>(journalPath() + ".lock");
    if (lock_->tryLock())
        return true;
    lock_.reset();
    return false;
}

bool InstallationJournal::begin(const std::string& folder, const std::vector<std::string>& paths) const
{
    written_ = false;
    // One an earlier batch left that could not be undone yet (no database) is kept for later:
    // replacing it would leave that batch's files for good.
    if (FileManager::fileExists(journalPath())) {
        base::Log::line("an earlier installation is still to be undone: this one is not noted");
        return false;
    }
    // The folder on the first line, then one name a line (a name holds no line break: it came
    // from a plain file name of the unpack folder).
    std::string text = folder + "\n";
    for (const auto& path : paths) {
        std::string name = Path::lastComponent(path);
        if (name.find('\n') == std::string::npos && !FileManager::fileExists(Path::join(folder, name)))
            text += name + "\n";
    }
    if (text.size() == folder.size() + 1)
        return true;
    if (!takeLock()) {
        base::Log::line("another process is installing: this installation is not noted");
        return false;
    }
    std::string reason;
    if (base::AtomicFile::write(journalPath(), text, &reason)) {
        written_ = true;
        return true;
    }
    lock_.reset();
    base::Log::line("cannot note the installation in progress: " + reason);
    return false;
}

void InstallationJournal::end() const
{
    if (!std::exchange(written_, false))
        return;
    removeJournal();
    lock_.reset();
}

void InstallationJournal::removeJournal() const
{
    std::string path = journalPath();
    if (FileManager::fileExists(path))
        FileManager::removeItem(path);
}

void InstallationJournal::recoverInterrupted() const
{
    // Its own batch, or one a live process has under way, is no leftover.
    if (written_ || !FileManager::fileExists(journalPath()) || !takeLock())
        return;
    undoNotedBatch();
    lock_.reset();
}

namespace {

bool isPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

} // namespace

void InstallationJournal::undoNotedBatch() const
{
    std::istringstream lines(FileManager::contentsAtPath(journalPath()).value_or(""));
    std::string folder;
    // Without a folder there is nothing it can undo.
    if (!std::getline(lines, folder) || folder.empty()) {
        removeJournal();
        return;
    }
    // Without the database it cannot be told which files have rows: try again once it is open.
    if (!DBManager::getInstance().isOpened())
        return;
    for (std::string name; std::getline(lines, name);) {
        // Only a plain name of the folder, whatever a damaged journal says.
        if (!isPlainName(name) || hasRow(name))
            continue;
        for (const auto& file : {Path::join(folder, name), Path::join(Path::join(folder, "thumbnails"), name)}) {
            if (FileManager::fileExists(file))
                FileManager::removeItem(file);
        }
    }
    removeJournal();
}

bool InstallationJournal::hasRow(const std::string& filename) const
{
    std::string sql = "SELECT 1 FROM " + table_ + " WHERE filename = ? LIMIT 1";
    SqlStatement statement(DBManager::getInstance().getDatabase(), sql.c_str());
    // A row that cannot be looked for counts as there: nothing is removed on a guess.
    if (!statement.isPrepared())
        return true;
    statement.bindText(1, filename);
    return statement.step();
}
