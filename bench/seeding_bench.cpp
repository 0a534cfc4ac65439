// First-run seeding beside its floor: a plain recursive copy of the same seed folder plus the same
// rows inserted in one transaction, on the same kind of database file, in the same run.
//   build/release/bench/seeding_bench
#include "catalogue/BackgroundsService.h"
#include "common/CommonUtils.h"
#include "core/DBManager.h"
#include "core/InitializeOperation.h"
#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "platform/base/StandardPaths.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kBackgrounds = 16;
constexpr int kFrames = 16;
constexpr int kDecorations = 24;

// Each path is built from the ones above it, because default member initializers run in
// declaration order, so moving a member above its parent would read an unbuilt path. Everything
// sits under one temporary root, so a single remove_all(root) clears it.
struct Workspace {
    fs::path root = fs::temp_directory_path() / "pindrel-seeding-bench";
    fs::path bundle = root / "bundle";
    fs::path seed = bundle / "iphone_retina";
    fs::path data = root / "data";
    fs::path floorCopy = root / "floor" / "resouces";
    fs::path floorDatabase = root / "floor" / "db.sqlite";
};

Workspace& workspace()
{
    static Workspace shared;
    return shared;
}

// Draws red rising left to right and green top to bottom, with a flat blue taken from the seed:
// seed 100 gives 100 * 37 % 255 = 130. The fixed seed also drives the noise, so a rebuild produces
// the same pictures.
QImage photoLike(int width, int height, bool withAlpha, unsigned seed)
{
    QImage image(width, height, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    std::mt19937 random(seed);
    // The grain keeps the gradients from compressing down to unrealistically small files.
    std::uniform_int_distribution<int> noise(-8, 8);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // With alpha, the middle is a fully transparent window: at 640 x 960 it covers x 161
            // to 479 and y 241 to 719.
            int alpha = withAlpha && x > width / 4 && x < 3 * width / 4 && y > height / 4 && y < 3 * height / 4 ? 0 : 255;
            // At x = 639 the ramp is 639 * 255 / 640 = 254, so noise of 8 would reach 262 without
            // the clamp.
            line[x] = qRgba(std::clamp(x * 255 / width + noise(random), 0, 255),
                            std::clamp(y * 255 / height + noise(random), 0, 255), int(seed * 37 % 255), alpha);
        }
    }
    return image;
}

void writeStarterContent()
{
    const Workspace& w = workspace();
    // Clears what an interrupted run may have left, so the file counts stay exact.
    fs::remove_all(w.root);
    for (const char* folder : {"backgrounds/thumbnails", "frames/thumbnails", "decorations"})
        fs::create_directories(w.seed / folder);
    for (int i = 0; i < kBackgrounds; ++i) {
        std::string name = "background" + std::to_string(i) + ".jpg";
        QImage picture = photoLike(640, 960, false, i);
        picture.save(QString::fromStdString((w.seed / "backgrounds" / name).string()), "JPEG", 85);
        // 200 x 300 keeps the 2:3 shape of 640 x 960, and the thumbnail shares its picture's file
        // name, which insertRows relies on.
        picture.scaled(200, 300).save(QString::fromStdString((w.seed / "backgrounds/thumbnails" / name).string()), "JPEG", 60);
    }
    for (int i = 0; i < kFrames; ++i) {
        std::string name = "frame" + std::to_string(i) + ".png";
        QImage picture = photoLike(640, 960, true, 100 + i);
        picture.save(QString::fromStdString((w.seed / "frames" / name).string()), "PNG", 80);
        picture.scaled(200, 300).save(QString::fromStdString((w.seed / "frames/thumbnails" / name).string()), "PNG");
    }
    for (int i = 0; i < kDecorations; ++i) {
        // Every third sticker, from 0 to 21, gets the _note suffix: 8 of the 24.
        std::string name = "sticker" + std::to_string(i) + (i % 3 == 0 ? "_note.png" : ".png");
        photoLike(160, 160, true, 200 + i).save(QString::fromStdString((w.seed / "decorations" / name).string()), "PNG");
    }
}

void pointTheApplicationAtTheWorkspace()
{
    // The folders, screen and device are process-wide settings, put in place before the database
    // opens and before anything is seeded. The resource path is the parent of iphone_retina, not
    // the seed folder itself.
    const Workspace& w = workspace();
    base::StandardPaths::setDocumentsDirectory(w.data.string());
    base::Bundle::mainBundle().setResourcePath(w.bundle.string());
    ui::Screen::setMainScreen(ui::Screen::doubleDensityPhone());
    ui::Device::setCurrentDevice(ui::Device(ui::UserInterfaceIdiom::Phone));
    DBManager::getInstance().openDB();
}

void BM_Seeding(benchmark::State& state)
{
    pointTheApplicationAtTheWorkspace();
    for (auto _ : state) {
        state.PauseTiming();
        // Removing the previous iteration's resources is left out of the timing.
        fs::remove_all(CommonUtils::resourceRootPath());
        state.ResumeTiming();
        InitializeOperation().main();
    }
    state.counters["backgrounds"] = double(BackgroundsService::sharedBackgroundsService().allBackgrounds().size());
    DBManager::getInstance().closeDB();
}

// Runs one prepared statement for each file directly in the folder. The second parameter is type 0
// or the file name again as the thumbnail. The caller holds the transaction; without one, each row
// would be its own commit.
void insertRows(sqlite3* database, const char* sql, const fs::path& folder, bool withType)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database, sql, -1, &statement, nullptr);
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Skips the thumbnails subfolder, whose files get no rows of their own.
        if (entry.is_directory())
            continue;
        std::string name = entry.path().filename().string();
        // SQLITE_TRANSIENT makes SQLite copy the text, since bindings survive a reset while name
        // dies with each pass.
        sqlite3_bind_text(statement, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (withType)
            sqlite3_bind_int(statement, 2, 0);
        else
            sqlite3_bind_text(statement, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(statement);
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
}

void BM_CopyAndOneTransactionFloor(benchmark::State& state)
{
    const Workspace& w = workspace();
    // SQLite creates the database file but not its folder, and the copy below needs the same
    // parent.
    fs::create_directories(w.floorDatabase.parent_path());
    sqlite3* database = nullptr;
    sqlite3_open(w.floorDatabase.string().c_str(), &database);
    // The benchmark function runs several times against the same file, so the tables may already
    // exist.
    sqlite3_exec(database,
                 "CREATE TABLE IF NOT EXISTS backgrounds (id INTEGER PRIMARY KEY AUTOINCREMENT, filename TEXT, thumbnail TEXT);"
                 "CREATE TABLE IF NOT EXISTS screen_frames (id INTEGER PRIMARY KEY AUTOINCREMENT, filename TEXT, thumbnail TEXT);"
                 "CREATE TABLE IF NOT EXISTS decorations (id INTEGER PRIMARY KEY AUTOINCREMENT, filename TEXT, type INTEGER);",
                 nullptr, nullptr, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        // fs::copy throws when a target file already exists, so the old copy has to go first.
        fs::remove_all(w.floorCopy);
        sqlite3_exec(database, "DELETE FROM backgrounds; DELETE FROM screen_frames; DELETE FROM decorations;", nullptr,
                     nullptr, nullptr);
        state.ResumeTiming();
        fs::copy(w.seed, w.floorCopy, fs::copy_options::recursive);
        // All 56 rows (16 + 16 + 24) share one commit.
        sqlite3_exec(database, "BEGIN", nullptr, nullptr, nullptr);
        insertRows(database, "INSERT INTO backgrounds (filename, thumbnail) VALUES (?, ?)", w.floorCopy / "backgrounds", false);
        insertRows(database, "INSERT INTO screen_frames (filename, thumbnail) VALUES (?, ?)", w.floorCopy / "frames", false);
        insertRows(database, "INSERT INTO decorations (filename, type) VALUES (?, ?)", w.floorCopy / "decorations", true);
        sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(database);
}

} // namespace

// Each repetition calls the whole function again, including opening and closing the database, and
// only the aggregates are printed.
BENCHMARK(BM_Seeding)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CopyAndOneTransactionFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    // Both benchmarks read these files, so they are written before either runs, outside any
    // timing.
    writeStarterContent();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(workspace().root);
    return 0;
}
