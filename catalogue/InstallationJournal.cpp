#include "catalogue/InstallationJournal.h"

#include "common/CommonUtils.h"
#include "core/DBManager.h"
#include "core/SqlStatement.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/FileManager.h"
#include "platform/base/Log.h"
#include "platform/base/Path.h"

#include <sstream>

using base::FileManager;
using base::Path;

InstallationJournal::InstallationJournal(std::string table) : table_(std::move(table)) {}

std::string InstallationJournal::journalPath() const
{
    return Path::join(CommonUtils::getDBFolderPath(), table_ + ".installing");
}

bool InstallationJournal::begin(const std::string& folder, const std::vector<std::string>& paths) const
{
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
    std::string reason;
    if (base::AtomicFile::write(journalPath(), text, &reason))
        return true;
    base::Log::line("cannot note the installation in progress: " + reason);
    return false;
}

void InstallationJournal::end() const
{
    std::string path = journalPath();
    if (FileManager::fileExists(path))
        FileManager::removeItem(path);
}

void InstallationJournal::recoverInterrupted() const
{
    std::string path = journalPath();
    if (!FileManager::fileExists(path))
        return;
    std::istringstream lines(FileManager::contentsAtPath(path).value_or(""));
    std::string folder;
    // Without the database it cannot be told which files have rows: try again once it is open.
    if (!std::getline(lines, folder) || folder.empty() || !DBManager::getInstance().isOpened())
        return;
    for (std::string name; std::getline(lines, name);) {
        if (name.empty() || hasRow(name))
            continue;
        for (const auto& file : {Path::join(folder, name), Path::join(Path::join(folder, "thumbnails"), name)}) {
            if (FileManager::fileExists(file))
                FileManager::removeItem(file);
        }
    }
    end();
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
