/*
 * Keeps the decorations table in step with the pictures in the resource folder. A new name gets a
 * row whose kind is worked out from the name, while a known name only has its picture replaced. A
 * package runs in a fixed order: undo an interrupted batch, note the new names, move the files,
 * write the rows, drop the note. Listing also starts with that undo.
 */
#include "catalogue/DecorationService.h"

#include "catalogue/BatchInsertion.h"
#include "catalogue/MovedFile.h"
#include "core/DBManager.h"
#include "core/SqlStatement.h"
#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "platform/base/Path.h"

using base::FileManager;
using base::Path;

namespace {
constexpr const char* kInsert = "INSERT INTO decorations (filename, type) VALUES (?, ?)";
// The column order matters: allDecorations reads the columns by index 0, 1 and 2.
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
    for (const auto& name : FileManager::contentsOfDirectory(folder))
        saveDecoration(decorationNamed(name));
}

std::vector<Decoration> DecorationService::allDecorations() const
{
    journal_.recoverInterrupted();
    std::vector<Decoration> decorations;
    SqlStatement statement(dbMgr->getDatabase(), kList);
    if (!statement.isPrepared())
        return decorations;
    // Looked up once, before the loop, because every row gets the same text.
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
    insert(decoration);
}

// The result tells a batch whether the row went in; on false the picture is moved back.
bool DecorationService::insert(const Decoration& decoration) const
{
    SqlStatement statement(dbMgr->getDatabase(), kInsert);
    statement.bindText(1, decoration.filename());
    statement.bindInt(2, decoration.type());
    return statement.execute();
}

// The kind is settled here and stored with the row; allDecorations reads it from the column and
// does not derive it again.
Decoration DecorationService::decorationNamed(const std::string& name)
{
    Decoration decoration;
    decoration.setFilename(name);
    decoration.setType(Decoration::typeForFilename(name));
    return decoration;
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
    // Reached only for a name that was not in the folder, so replacing a picture adds no second
    // row.
    saveDecoration(decorationNamed(name));
    return true;
}

void DecorationService::saveDecorationFiles(const std::vector<std::string>& paths)
{
    // Moved one after another, in order, so a name met twice is replaced by its later file as in a loop.
    const std::string folder = CommonUtils::decorationResPath();
    // Must precede begin(), which refuses to note a batch while an earlier journal is still there.
    journal_.recoverInterrupted();
    // Must precede the first move: begin() notes only names not yet in the folder, so a file moved
    // earlier would pass for an old one and never be undone.
    journal_.begin(folder, paths);
    std::vector<MovedFile> added;
    BatchInsertion::Alongside replaced{{}, {folder}};
    for (const auto& path : paths) {
        std::string destination = Path::join(folder, Path::lastComponent(path));
        // With a/star.png and b/star.png and no star.png in the folder, the first is moved in and
        // added, and the second then finds it there and replaces it: one row, showing the picture
        // from b.
        if (FileManager::fileExists(destination)) {
            if (FileManager::replaceItem(path, destination))
                replaced.files.push_back(std::move(destination));
        } else if (auto file = MovedFile::moveInto(path, folder)) {
            added.push_back(std::move(*file));
        }
    }
    // No thumbnails to take back: the picture itself is the decoration.
    BatchInsertion::insertMoved(
        added, replaced, [&](const MovedFile& file) { return insert(decorationNamed(file.name())); },
        [](const MovedFile&) {});
    // Only now is each new row either written or its picture taken out again, so the note is no
    // longer needed.
    journal_.end();
}
