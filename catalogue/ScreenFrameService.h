#pragma once

#include "catalogue/ScreenFrame.h"
#include "catalogue/PictureCatalogue.h"
#include "common/CommonUtils.h"

#include <string>
#include <vector>

class DBManager;

// The screen-frame catalogue: the "screen_frames" table over the frame resource folder.
class ScreenFrameService {
public:
    static ScreenFrameService& sharedFramesService();

    // The first-run fill. The folder is the seeded frame folder, by default the live one.
    void initFramesTable(const std::string& folder = CommonUtils::frameResPath());
    // In registration order.
    std::vector<ScreenFrame> allFrames() const;
    void saveFrame(const ScreenFrame& frame);
    // Installs one picture from outside the resource folder. False when its name is taken or the
    // move fails; the file then stays where it was.
    bool saveFrameFile(const std::string& path);
    // A whole unpacked package: the outcome of saveFrameFile on each path in turn (files,
    // thumbnails, rows and their order), with the thumbnails made on every core and the rows
    // written in one transaction. A picture whose row cannot be written goes back where it was.
    void saveFrameFiles(const std::vector<std::string>& paths);

private:
    ScreenFrameService();

    DBManager* dbMgr;
    PictureCatalogue catalogue_{"screen_frames"};
};
