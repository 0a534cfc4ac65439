#pragma once

#include "catalogue/Decoration.h"
#include "common/CommonUtils.h"

#include <string>
#include <vector>

class DBManager;

// The decoration catalogue: the "decorations" table over the decoration resource folder.
class DecorationService {
public:
    static DecorationService& sharedDecorationService();

    // The first-run fill: every entry of the folder, in listing order, with the kind of its name.
    void initDecorationsTable(const std::string& folder = CommonUtils::decorationResPath());
    // In registration order, each with the default text, black colour and the note font.
    std::vector<Decoration> allDecorations() const;
    void saveDecoration(const Decoration& decoration);
    // Installs one picture from outside the resource folder. A name already present has its
    // picture replaced and keeps its row. False when the picture could not be moved in.
    bool saveDecorationFile(const std::string& path);

private:
    DecorationService();

    DBManager* dbMgr;
};
