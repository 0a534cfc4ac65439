#pragma once

#include "catalogue/Decoration.h"
#include "catalogue/InstallationJournal.h"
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
    // A whole unpacked package: the outcome of saveDecorationFile on each path in turn, with the
    // new rows written in one transaction. A picture whose row cannot be written goes back where
    // it was.
    void saveDecorationFiles(const std::vector<std::string>& paths);

private:
    DecorationService();
    bool insert(const Decoration& decoration) const;
    static Decoration decorationNamed(const std::string& name);

    DBManager* dbMgr;
    InstallationJournal journal_{"decorations"};
};
