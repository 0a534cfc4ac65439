/*
 * Turns ScreenFrame objects into catalogue rows and back, while PictureCatalogue does the table
 * and file work. Pictures from outside come in through saveFrameFile or saveFrameFiles, which
 * differ in how thumbnails reach the disk: flushed for a single picture, unflushed for a batch.
 */
#include "catalogue/ScreenFrameService.h"

#include "common/ThumbnailMaker.h"
#include "core/DBManager.h"

ScreenFrameService& ScreenFrameService::sharedFramesService()
{
    // Never deleted, so the reference stays valid even while other static objects are destroyed at
    // exit.
    static ScreenFrameService* shared = new ScreenFrameService();
    return *shared;
}

ScreenFrameService::ScreenFrameService() : dbMgr(&DBManager::getInstance()) {}

void ScreenFrameService::initFramesTable(const std::string& folder)
{
    catalogue_.fill(folder);
}

std::vector<ScreenFrame> ScreenFrameService::allFrames() const
{
    std::vector<ScreenFrame> frames;
    for (const auto& row : catalogue_.all()) {
        ScreenFrame& frame = frames.emplace_back();
        frame.setFrameID(row.id);
        frame.setFilename(row.filename);
        frame.setThumbnail(row.thumbnail);
    }
    return frames;
}

void ScreenFrameService::saveFrame(const ScreenFrame& frame)
{
    // The frame's ID is not passed on, so one set by the caller has no effect here.
    catalogue_.insert(frame.filename(), frame.thumbnail());
}

bool ScreenFrameService::saveFrameFile(const std::string& path)
{
    return catalogue_.install(path, CommonUtils::frameResPath(), &CommonUtils::generateFrameThumbnail);
}

void ScreenFrameService::saveFrameFiles(const std::vector<std::string>& paths)
{
    // The commit of the rows is the one durable step; a thumbnail can always be made again.
    catalogue_.installAll(paths, CommonUtils::frameResPath(),
                          ThumbnailMaker::forFrames(ThumbnailMaker::Write::Unflushed));
}
