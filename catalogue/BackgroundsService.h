#pragma once

#include "catalogue/Background.h"
#include "catalogue/PictureCatalogue.h"
#include "common/CommonUtils.h"

#include <string>
#include <vector>

class DBManager;

// The background catalogue: the "backgrounds" table over the background resource folder.
class BackgroundsService {
public:
    static BackgroundsService& sharedBackgroundsService();

    // The first-run fill. The folder is the seeded background folder, by default the live one.
    void initBackgroundsTable(const std::string& folder = CommonUtils::backgroundResPath());
    // In registration order.
    std::vector<Background> allBackgrounds() const;
    void saveBackground(const Background& background);
    // Installs one picture from outside the resource folder. False when its name is taken or the
    // move fails; the file then stays where it was.
    bool saveBackgroundFile(const std::string& path);
    // A whole unpacked package: the outcome of saveBackgroundFile on each path in turn (files,
    // thumbnails, rows and their order), with the thumbnails made on every core and the rows
    // written in one transaction. A picture whose row cannot be written goes back where it was.
    void saveBackgroundFiles(const std::vector<std::string>& paths);

private:
    BackgroundsService();

    DBManager* dbMgr;
    PictureCatalogue catalogue_{"backgrounds"};
};
