/*
 * Puts the seed resources in place on the first run: it copies them to a staging folder, fills the
 * catalogue tables from there and then renames the folder to the resource root. That root is the
 * sign of a finished run, so it has to appear last; a run that stops earlier is repeated from the
 * start. The database must be open before main runs, or the filling fails and the staging folder
 * is removed.
 */
#include "core/InitializeOperation.h"

#include "catalogue/BackgroundsService.h"
#include "catalogue/DecorationService.h"
#include "catalogue/ScreenFrameService.h"
#include "common/CommonUtils.h"
#include "core/DBManager.h"
#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "platform/base/Path.h"

using base::FileManager;
using base::Path;

bool InitializeOperation::isInitialized()
{
    return FileManager::fileExists(CommonUtils::resourceRootPath());
}

std::string InitializeOperation::seedFolderName()
{
    if (CommonUtils::isIPad())
        return "ipad";
    return CommonUtils::isDoubleDensityDisplay() ? "iphone_retina" : "iphone";
}

std::string InitializeOperation::stagingPath()
{
    // It lies beside the resource root in the document folder, so the last step is a move between
    // neighbours and a half-copied tree never bears the final name.
    return Path::join(CommonUtils::getDocPath(), ".resouces.seeding");
}

void InitializeOperation::main()
{
    if (isInitialized())
        return;
    std::string staging = stagingPath();
    // A staging folder found now was left by an unfinished run; removing it keeps old files out of
    // the new copy.
    if (FileManager::fileExists(staging))
        FileManager::removeItem(staging);
    reached(Step::ClearedLeftovers);

    std::string seed = base::Bundle::mainBundle().pathForResource(seedFolderName());
    if (!FileManager::copyItem(seed, staging)) {
        FileManager::removeItem(staging);
        return;
    }
    reached(Step::Copied);

    if (!fillCatalogues(staging)) {
        FileManager::removeItem(staging);
        return;
    }
    reached(Step::Committed);

    // The rows are already committed. If the move fails they remain, but the root is still
    // missing, so the next run enters again and deletes them before filling.
    if (!FileManager::moveItem(staging, CommonUtils::resourceRootPath()))
        FileManager::removeItem(staging);
    reached(Step::Renamed);
}

bool InitializeOperation::fillCatalogues(const std::string& root)
{
    DBManager& database = DBManager::getInstance();
    // Keeps a closeDB from elsewhere from ending the connection in the middle of the transaction.
    DBManager::Use use(database);
    // Rows without a resource root are left by a run that died before its rename: start afresh.
    if (!database.execDDL("BEGIN IMMEDIATE") || !database.execDDL("DELETE FROM backgrounds")
        || !database.execDDL("DELETE FROM screen_frames") || !database.execDDL("DELETE FROM decorations")) {
        database.execDDL("ROLLBACK");
        return false;
    }
    BackgroundsService::sharedBackgroundsService().initBackgroundsTable(Path::join(root, "backgrounds"));
    reached(Step::BackgroundsFilled);
    ScreenFrameService::sharedFramesService().initFramesTable(Path::join(root, "frames"));
    reached(Step::FramesFilled);
    DecorationService::sharedDecorationService().initDecorationsTable(Path::join(root, "decorations"));
    reached(Step::DecorationsFilled);
    if (!database.execDDL("COMMIT")) {
        database.execDDL("ROLLBACK");
        return false;
    }
    return true;
}

void InitializeOperation::reached(Step step) const
{
    // The observer is optional. The three Filled steps are reported while the transaction is still
    // open, so at those points the rows can yet be rolled back.
    if (observer_)
        observer_(step);
}
