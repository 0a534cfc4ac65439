#include "catalogue/DecorationService.h"

#include "core/DBManager.h"
#include "core/SqlStatement.h"
#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "platform/base/Path.h"

using base::FileManager;
using base::Path;

namespace {
constexpr const char* kInsert = "INSERT INTO decorations (filename, type) VALUES (?, ?)";
constexpr const char* kList = "SELECT id, filename, type FROM decorations";
constexpr const char* kNoteFace = "MarkerFelt-Thin";
constexpr float kNoteFontSize = 16;
} // namespace

DecorationService& DecorationService::sharedDecorationService()
{
    static DecorationService* shared = new DecorationService();
    return *shared;
}

DecorationService::DecorationService() : dbMgr(&DBManager::getInstance()) {}

void DecorationService::initDecorationsTable(const std::string& folder)
{
    for (const auto& name : FileManager::contentsOfDirectory(folder)) {
        Decoration decoration;
        decoration.setFilename(name);
        decoration.setType(Decoration::typeForFilename(name));
        saveDecoration(decoration);
    }
}

std::vector<Decoration> DecorationService::allDecorations() const
{
    std::vector<Decoration> decorations;
    SqlStatement statement(dbMgr->getDatabase(), kList);
    if (!statement.isPrepared())
        return decorations;
    std::string defaultText = base::Bundle::mainBundle().localizedString("decoration.text.default_content");
    while (statement.step()) {
        Decoration& decoration = decorations.emplace_back();
        decoration.setDecorationID(statement.columnInt(0));
        decoration.setFilename(statement.columnText(1));
        decoration.setType(statement.columnInt(2));
        decoration.setText(defaultText);
        decoration.setTextColor(ui::Color::black());
        decoration.setTextFont(ui::Font(kNoteFace, kNoteFontSize));
    }
    return decorations;
}

void DecorationService::saveDecoration(const Decoration& decoration)
{
    SqlStatement statement(dbMgr->getDatabase(), kInsert);
    statement.bindText(1, decoration.filename());
    statement.bindInt(2, decoration.type());
    statement.execute();
}

bool DecorationService::saveDecorationFile(const std::string& path)
{
    std::string name = Path::lastComponent(path);
    std::string destination = Path::join(CommonUtils::decorationResPath(), name);
    // Replaced in one step, so a failed move never leaves the registered name without a picture.
    if (FileManager::fileExists(destination))
        return FileManager::replaceItem(path, destination);
    if (!FileManager::moveItem(path, destination))
        return false;
    Decoration decoration;
    decoration.setFilename(name);
    decoration.setType(Decoration::typeForFilename(name));
    saveDecoration(decoration);
    return true;
}
