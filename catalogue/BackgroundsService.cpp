/*
 * Gives callers the background catalogue as Background objects. Reads copy the catalogue's rows
 * one by one, and writes hand names or paths to the same catalogue, which does the SQL and the
 * moving of files. A single file and a whole package differ in the thumbnail maker they pass
 * along.
 */
#include "catalogue/BackgroundsService.h"

#include "common/ThumbnailMaker.h"
#include "core/DBManager.h"

BackgroundsService& BackgroundsService::sharedBackgroundsService()
{
    // Created on the first call and never deleted, so the reference stays valid until the process
    // ends.
    static BackgroundsService* shared = new BackgroundsService();
    return *shared;
}

BackgroundsService::BackgroundsService() : dbMgr(&DBManager::getInstance()) {}

void BackgroundsService::initBackgroundsTable(const std::string& folder)
{
    catalogue_.fill(folder);
}

std::vector<Background> BackgroundsService::allBackgrounds() const
{
    std::vector<Background> backgrounds;
    for (const auto& row : catalogue_.all()) {
        // The reference holds only until the next emplace_back, which may move the elements.
        Background& background = backgrounds.emplace_back();
        background.setBackgroundID(row.id);
        background.setFilename(row.filename);
        background.setThumbnail(row.thumbnail);
    }
    return backgrounds;
}

void BackgroundsService::saveBackground(const Background& background)
{
    catalogue_.insert(background.filename(), background.thumbnail());
}

bool BackgroundsService::saveBackgroundFile(const std::string& path)
{
    return catalogue_.install(path, CommonUtils::backgroundResPath(), &CommonUtils::generateBGThumbnail);
}

void BackgroundsService::saveBackgroundFiles(const std::vector<std::string>& paths)
{
    // The commit of the rows is the one durable step; a thumbnail can always be made again.
    catalogue_.installAll(paths, CommonUtils::backgroundResPath(),
                          ThumbnailMaker::forBackgrounds(ThumbnailMaker::Write::Unflushed));
}
