/*
 * Reads and writes the packages table through SQL statements on the database manager's connection.
 * Saving binds a record's fields to the insert's placeholders; listing steps through the rows and
 * builds a record from each.
 */
#include "packages/PackageService.h"

#include "core/DBManager.h"
#include "core/SqlStatement.h"

#include <optional>

namespace {
constexpr const char* kInsert =
    "INSERT INTO packages (filename, filesize, description, status, type) VALUES (?, ?, ?, ?, ?)";
// The reading loop fetches these columns by position, id as 0 up to type as 5, so a change of
// order here must be made there too.
constexpr const char* kList = "SELECT id, filename, filesize, description, status, type FROM packages";

// A record without a text stores NULL, as it always has.
std::optional<std::string> textOrNull(const std::string& text)
{
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}
} // namespace

PackageService& PackageService::sharedPackageService()
{
    // Made on first use and never deleted, so it stays valid even for code that runs during
    // program exit.
    static PackageService* shared = new PackageService();
    return *shared;
}

PackageService::PackageService() : dbMgr(&DBManager::getInstance()) {}

void PackageService::savePackage(const Package& package)
{
    SqlStatement statement(dbMgr->getDatabase(), kInsert);
    // Bind positions count from 1, in the order of the insert's column names.
    statement.bindText(1, textOrNull(package.filename()));
    statement.bindText(2, textOrNull(package.filesize()));
    statement.bindText(3, textOrNull(package.description()));
    statement.bindInt(4, package.status());
    statement.bindInt(5, package.type());
    statement.execute();
}

std::vector<Package> PackageService::allSavedPackages() const
{
    std::vector<Package> packages;
    SqlStatement statement(dbMgr->getDatabase(), kList);
    while (statement.step()) {
        Package& package = packages.emplace_back();
        package.setPackageID(statement.columnInt(0));
        package.setFilename(statement.columnText(1));
        package.setFilesize(statement.columnText(2));
        package.setDescription(statement.columnText(3));
        package.setStatus(statement.columnInt(4));
        package.setType(statement.columnInt(5));
    }
    return packages;
}
