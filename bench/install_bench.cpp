// Installing a downloaded package of 50 backgrounds (640 x 960 photo-like JPEGs in a deflated zip)
// side by side, each iteration running every row once in turn so a noisy machine's drift falls on
// all of them alike; the figures are the medians of the iterations.
//
//   ours        the application's path: PackageArchiveUnpacker::unpack into the unpack folder, then
//               BackgroundsService::saveBackgroundFiles (move, thumbnails on every core, rows in
//               one transaction), then the empty unpack folder removed
//   one by one  the same unpack, then saveBackgroundFile for each file (the catalogue's single save)
//   baseline    libarchive extracting into the resource folder, vips_thumbnail (longest side 300,
//               JPEG quality 60) file after file with libvips' own threads, the same rows in one
//               SQLite transaction on a database of the same schema and settings
//   baseline on every core   the same with the thumbnails spread over the cores, a file a thread
//   floor       a recursive copy of the unpacked files
//
//   build/release/bench/install_bench       (unpinned: ours uses every core)
//   INSTALL_BENCH_ITERATIONS=5 build/release/bench/install_bench   (a quicker look)
//   INSTALL_BENCH_ONLY=ours perf record -g build/release/bench/install_bench   (ours alone)
#include "bench/support/PhotoLikePicture.h"
#include "bench/support/TemporaryFolder.h"
#include "catalogue/BackgroundsService.h"
#include "common/CommonUtils.h"
#include "core/DBManager.h"
#include "packages/PackageArchiveUnpacker.h"
#include "platform/base/FileManager.h"
#include "platform/base/StandardPaths.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"

#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <vips/vips.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using base::FileManager;

namespace {

// Paints a set of JPEGs, packs them into one zip and times several ways of turning that zip into
// stored pictures, thumbnails and database rows. main builds the archive first, because SideBySide
// and the installers it times all read it from the shared Workspace. Within an iteration
// SideBySide clears a destination, runs one installer through millisecondsOf and moves on to the
// next; clearing and checking stay outside the measured span. Failures gather in a single flag
// that replaces the figures with an error at the end. The libvips thread count and the two step
// vectors are process-wide state that outlives a single run.
constexpr int kPictures = 50;
constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr int kThumbnailSide = 300;
constexpr int kThumbnailQuality = 60;
constexpr int kIterations = 25;
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS backgrounds (id INTEGER PRIMARY KEY AUTOINCREMENT, filename TEXT, thumbnail TEXT);";

// The paths below root are built from root.path() in their initialisers, so root has to stay the
// first member.
struct Workspace {
    benchsupport::TemporaryFolder root{"pindrel-install-bench"};
    fs::path archive = fs::path(root.path()) / "package.zip";
    fs::path data = fs::path(root.path()) / "data";
    fs::path baselineFolder = fs::path(root.path()) / "baseline" / "backgrounds";
    fs::path baselineDatabase = fs::path(root.path()) / "baseline" / "db.sqlite";
    fs::path unpackedOnce = fs::path(root.path()) / "unpacked";
    fs::path floorCopy = fs::path(root.path()) / "floor";
    // Both sizes serve the result label: writeArchive adds up pictureBytes, and main reads
    // archiveBytes from the closed file.
    std::uint64_t archiveBytes = 0;
    std::uint64_t pictureBytes = 0;
};

Workspace& workspace()
{
    static Workspace shared;
    return shared;
}

std::string pictureName(int index)
{
    // The longest name in use, such as background_07.jpg, takes 17 characters and a terminator.
    // The zero padding keeps name order equal to number order below 100.
    char name[32];
    std::snprintf(name, sizeof name, "background_%02d.jpg", index);
    return name;
}

// Made on every core: each picture takes a good part of a second to paint.
std::vector<std::string> photoLikeJpegs()
{
    // Sized before the threads start, so that each one assigns to its own element without a lock
    // and the vector never reallocates under them.
    std::vector<std::string> jpegs(kPictures);
    std::atomic<int> next{0};
    std::vector<std::thread> painters;
    // hardware_concurrency may return 0 when the count is unknown; max still starts one painter.
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
        painters.emplace_back([&] {
            // next++ hands each index to exactly one thread, and a thread stops once it draws 50
            // or more. The quality cycles from 90 to 95 with the index: picture 7 is saved at 90 +
            // 7 % 6 = 91.
            for (int i = next++; i < kPictures; i = next++)
                jpegs[std::size_t(i)] = benchsupport::PhotoLikePicture(kWidth, kHeight, unsigned(i)).jpeg(90 + i % 6);
        });
    // The painters hold references to next and jpegs, so they must all end before this function
    // returns.
    for (auto& painter : painters)
        painter.join();
    return jpegs;
}

// Deflated at zlib's default level, as a server's zip tool writes it.
bool writeArchive(const std::vector<std::string>& jpegs)
{
    zipFile archive = zipOpen64(workspace().archive.c_str(), APPEND_STATUS_CREATE);
    if (!archive)
        return false;
    // The first failure ends the loop but not the function, since the archive still has to be
    // closed.
    bool written = true;
    for (int i = 0; i < kPictures && written; ++i) {
        zip_fileinfo info{};
        const std::string& bytes = jpegs[std::size_t(i)];
        // minizip wants an entry opened, written and closed in this order; the && chain stops at
        // the first step that fails.
        written = zipOpenNewFileInZip64(archive, pictureName(i).c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                        Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK
            && zipWriteInFileInZip(archive, bytes.data(), unsigned(bytes.size())) == ZIP_OK
            && zipCloseFileInZip(archive) == ZIP_OK;
        workspace().pictureBytes += bytes.size();
    }
    // zipClose stands on the left so that it runs even after a failed entry. It also writes the
    // central directory, without which the zip cannot be read.
    return zipClose(archive, nullptr) == ZIP_OK && written;
}

void pointTheApplicationAtTheWorkspace()
{
    base::StandardPaths::setDocumentsDirectory(workspace().data.string());
    ui::Screen::setMainScreen(ui::Screen::doubleDensityPhone());
    ui::Device::setCurrentDevice(ui::Device(ui::UserInterfaceIdiom::Phone));
    DBManager::getInstance().openDB();
}

// An empty background catalogue, as on a first run without starter backgrounds.
void emptyTheCatalogue()
{
    // Files and rows go together, so that the counts in installedCompletely describe the latest
    // installation alone.
    fs::remove_all(CommonUtils::backgroundResPath());
    fs::create_directories(fs::path(CommonUtils::backgroundResPath()) / "thumbnails");
    DBManager::getInstance().execDDL("DELETE FROM backgrounds");
}

std::string unpackFolder()
{
    return CommonUtils::getTmpPath() + "/package";
}

std::vector<std::string> unpackedPaths(const std::string& folder)
{
    std::vector<std::string> paths;
    for (const auto& name : FileManager::contentsOfDirectory(folder))
        paths.push_back(folder + "/" + name);
    return paths;
}

// True only when the unpacker reports success and the folder then lists exactly 50 entries. The
// folder is left in place because paths point into it; the caller removes it after saving.
bool unpackedByTheApplication(std::vector<std::string>& paths)
{
    const std::string folder = unpackFolder();
    FileManager::createDirectory(folder, true);
    const auto outcome = PackageArchiveUnpacker::unpack(workspace().archive.string(), folder);
    if (outcome != PackageArchiveUnpacker::Outcome::Unpacked)
        return false;
    paths = unpackedPaths(folder);
    return paths.size() == std::size_t(kPictures);
}

// The two steps of ours, for the record of where its time goes.
std::vector<double> oursUnpacking;
// installedAtOnce appends to both vectors together and only after a complete pass, so equal
// positions belong to the same run.
std::vector<double> oursSaving;

bool installedAtOnce()
{
    std::vector<std::string> paths;
    const auto start = std::chrono::steady_clock::now();
    if (!unpackedByTheApplication(paths))
        return false;
    // Listing the unpacked folder falls on the unpacking side of this mark, and removing the
    // folder on the saving side.
    const auto unpacked = std::chrono::steady_clock::now();
    BackgroundsService::sharedBackgroundsService().saveBackgroundFiles(paths);
    FileManager::removeItem(unpackFolder());
    const auto saved = std::chrono::steady_clock::now();
    oursUnpacking.push_back(std::chrono::duration<double, std::milli>(unpacked - start).count());
    oursSaving.push_back(std::chrono::duration<double, std::milli>(saved - unpacked).count());
    return true;
}

// Shares the unpacking and the clean-up with installedAtOnce, so the difference between the two
// figures comes from the way of saving.
bool installedOneByOne()
{
    std::vector<std::string> paths;
    if (!unpackedByTheApplication(paths))
        return false;
    for (const auto& path : paths)
        BackgroundsService::sharedBackgroundsService().saveBackgroundFile(path);
    FileManager::removeItem(unpackFolder());
    return true;
}

// The saving calls give their callers no result here, so success is judged afterwards: 50
// catalogue entries and 50 thumbnail files, both needed.
bool installedCompletely()
{
    return BackgroundsService::sharedBackgroundsService().allBackgrounds().size() == std::size_t(kPictures)
        && FileManager::contentsOfDirectory(CommonUtils::backgroundResPath() + "/thumbnails").size()
        == std::size_t(kPictures);
}

// libarchive extracting every top-level file of the archive into folder; the names, in archive order.
bool extractedWithLibarchive(const fs::path& folder, std::vector<std::string>& names)
{
    archive* reader = archive_read_new();
    archive_read_support_format_zip(reader);
    bool extracted = archive_read_open_filename(reader, workspace().archive.c_str(), 1 << 16) == ARCHIVE_OK;
    archive_entry* entry = nullptr;
    // Any status other than ARCHIVE_OK ends the loop, the end of the archive and an unreadable
    // header alike. installedByTheBaseline tells them apart by the number of names.
    while (extracted && archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
        // Copied into a string because setting the entry's path below replaces the text this
        // pointer refers to.
        std::string name = archive_entry_pathname(entry);
        if (archive_entry_filetype(entry) != AE_IFREG || name.find('/') != std::string::npos)
            continue;
        // archive_read_extract writes to the path held in the entry, so the target folder has to
        // be put into it first.
        archive_entry_set_pathname(entry, (folder / name).c_str());
        extracted = archive_read_extract(reader, entry, 0) == ARCHIVE_OK;
        names.push_back(name);
    }
    archive_read_free(reader);
    return extracted;
}

bool thumbnailedWithVips(const fs::path& folder, const std::vector<std::string>& names)
{
    for (const auto& name : names) {
        VipsImage* thumbnail = nullptr;
        // The width and height arguments form a 300 x 300 box that the picture is fitted into: 640
        // x 960 becomes 200 x 300.
        if (vips_thumbnail((folder / name).c_str(), &thumbnail, kThumbnailSide, "height", kThumbnailSide, nullptr) != 0)
            return false;
        // libvips works on demand, so much of the decoding and shrinking happens during this save.
        // The thumbnails folder must already exist; emptyTheBaseline creates it.
        const int failed = vips_jpegsave(thumbnail, (folder / "thumbnails" / name).c_str(), "Q", kThumbnailQuality,
                                         "strip", TRUE, nullptr);
        // Released before the result is looked at, so that a failed save gives up its reference
        // too.
        g_object_unref(thumbnail);
        if (failed)
            return false;
    }
    return true;
}

// The same thumbnails with a file on each core at once (one libvips thread a file), the way ours
// spreads them: tells the per-picture cost apart from the spreading.
bool thumbnailedWithVipsOnEveryCore(const fs::path& folder, const std::vector<std::string>& names)
{
    // The libvips thread count is global to the process. It is put back after the join, or the
    // plain baseline of the next iteration would run with one thread a picture.
    const int threadsBefore = vips_concurrency_get();
    vips_concurrency_set(1);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < names.size(); i = next++) {
                // The flag is only ever raised, so threads need no order among themselves; the
                // others carry on with the remaining files after a failure.
                if (!thumbnailedWithVips(folder, {names[i]}))
                    failed = true;
            }
        });
    for (auto& worker : workers)
        worker.join();
    vips_concurrency_set(threadsBefore);
    return !failed;
}

bool rowsInOneTransaction(sqlite3* database, const std::vector<std::string>& names)
{
    sqlite3_stmt* insert = nullptr;
    // If BEGIN fails, the statement is never prepared and insert stays null, which
    // sqlite3_finalize accepts.
    bool inserted = sqlite3_exec(database, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(database, "INSERT INTO backgrounds (filename, thumbnail) VALUES (?, ?)", -1, &insert,
                              nullptr) == SQLITE_OK;
    for (std::size_t i = 0; inserted && i < names.size(); ++i) {
        // A picture and its thumbnail have the same file name in different folders, hence the same
        // text in both columns.
        sqlite3_bind_text(insert, 1, names[i].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, names[i].c_str(), -1, SQLITE_TRANSIENT);
        inserted = sqlite3_step(insert) == SQLITE_DONE;
        // A stepped statement must be reset before new values can be bound for the next row.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // A rollback that succeeds still yields false, because inserted is part of the result.
    return sqlite3_exec(database, inserted ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && inserted;
}

// Expects emptyTheBaseline to have run just before: it needs the thumbnails folder, and the rows
// would otherwise pile up.
bool installedByTheBaseline(sqlite3* database, bool onEveryCore)
{
    std::vector<std::string> names;
    const fs::path& folder = workspace().baselineFolder;
    if (!extractedWithLibarchive(folder, names) || names.size() != std::size_t(kPictures))
        return false;
    bool thumbnailed = onEveryCore ? thumbnailedWithVipsOnEveryCore(folder, names) : thumbnailedWithVips(folder, names);
    return thumbnailed && rowsInOneTransaction(database, names);
}

// The table itself stays, and AUTOINCREMENT keeps counting, so ids go on rising from one iteration
// to the next.
void emptyTheBaseline(sqlite3* database)
{
    fs::remove_all(workspace().baselineFolder);
    fs::create_directories(workspace().baselineFolder / "thumbnails");
    sqlite3_exec(database, "DELETE FROM backgrounds", nullptr, nullptr, nullptr);
}

// The copy does not overwrite, so a floorCopy left from the previous iteration would make it fail;
// SideBySide removes it first.
bool copiedAsTheFloor()
{
    std::error_code error;
    fs::copy(workspace().unpackedOnce, workspace().floorCopy, fs::copy_options::recursive, error);
    return !error;
}

double millisecondsOf(const std::function<bool()>& run, bool& failed)
{
    const auto start = std::chrono::steady_clock::now();
    // run() comes first in the expression: with failed on the left, one earlier failure would skip
    // all later runs. Once true, failed stays true.
    failed = !run() || failed;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// INSTALL_BENCH_ONLY=ours leaves the other rows out, for profiling ours alone.
bool oursOnly()
{
    const char* only = std::getenv("INSTALL_BENCH_ONLY");
    return only && std::string(only) == "ours";
}

// Takes a copy, so sorting leaves the caller's order alone. With 25 samples it returns index 12,
// the true middle; with 4 it returns index 2, the upper of the two middle ones. No samples give 0.
double medianOf(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

void SideBySide(benchmark::State& state)
{
    pointTheApplicationAtTheWorkspace();
    sqlite3* baselineDatabase = nullptr;
    fs::create_directories(workspace().baselineDatabase.parent_path());
    sqlite3_open(workspace().baselineDatabase.c_str(), &baselineDatabase);
    sqlite3_exec(baselineDatabase, kSchema, nullptr, nullptr, nullptr);
    std::vector<std::string> names;
    fs::create_directories(workspace().unpackedOnce);
    // Filled once before the loop, as the source that copiedAsTheFloor copies in each iteration.
    extractedWithLibarchive(workspace().unpackedOnce, names);

    std::vector<double> ours, oneByOne, baseline, baselineOnEveryCore, floor;
    bool failed = false;
    // The library's own time for an iteration spans the clearing, the checks and all the rows
    // together; the separate figures are in the counters.
    for (auto _ : state) {
        emptyTheCatalogue();
        ours.push_back(millisecondsOf(installedAtOnce, failed));
        failed = !installedCompletely() || failed;
        if (oursOnly())
            continue;

        emptyTheCatalogue();
        oneByOne.push_back(millisecondsOf(installedOneByOne, failed));
        failed = !installedCompletely() || failed;

        emptyTheBaseline(baselineDatabase);
        baseline.push_back(millisecondsOf([&] { return installedByTheBaseline(baselineDatabase, false); }, failed));

        // Cleared again because the run before has left its files and rows in the same folder and
        // table.
        emptyTheBaseline(baselineDatabase);
        baselineOnEveryCore.push_back(
            millisecondsOf([&] { return installedByTheBaseline(baselineDatabase, true); }, failed));

        fs::remove_all(workspace().floorCopy);
        floor.push_back(millisecondsOf(copiedAsTheFloor, failed));
    }
    // Both databases are closed ahead of the failure check, so that either way out leaves them
    // closed.
    sqlite3_close(baselineDatabase);
    DBManager::getInstance().closeDB();
    if (failed) {
        state.SkipWithError("an installation did not complete");
        return;
    }
    state.SetLabel(std::to_string(kPictures) + " pictures, " + std::to_string(workspace().pictureBytes / 1024)
                   + " KB, archive " + std::to_string(workspace().archiveBytes / 1024) + " KB, "
                   + std::to_string(std::thread::hardware_concurrency()) + " cores");
    state.counters["ours_ms"] = medianOf(ours);
    state.counters["ours_unpack_ms"] = medianOf(oursUnpacking);
    state.counters["ours_save_ms"] = medianOf(oursSaving);
    // With the other rows left out their medians are 0, and the ratios below would divide by zero.
    if (oursOnly())
        return;
    state.counters["one_by_one_ms"] = medianOf(oneByOne);
    state.counters["baseline_ms"] = medianOf(baseline);
    state.counters["baseline_every_core_ms"] = medianOf(baselineOnEveryCore);
    state.counters["floor_ms"] = medianOf(floor);
    // A ratio of two medians, not a median of ratios per iteration; below 1 means ours is faster,
    // as 200 ms against 400 ms gives 0.5.
    state.counters["ours_per_baseline"] = medianOf(ours) / medianOf(baseline);
    state.counters["ours_per_floor"] = medianOf(ours) / medianOf(floor);
    state.counters["ours_per_baseline_every_core"] = medianOf(ours) / medianOf(baselineOnEveryCore);
    state.counters["one_by_one_per_baseline"] = medianOf(oneByOne) / medianOf(baseline);
}

} // namespace

int main(int argc, char** argv)
{
    if (VIPS_INIT(argv[0]) != 0)
        return 1;
    vips_cache_set_max(0); // every iteration does the whole work
    // The root is tested before the costly painting; with an empty root the archive path would be
    // relative to the current directory.
    if (workspace().root.path().empty() || !writeArchive(photoLikeJpegs()))
        return 1;
    workspace().archiveBytes = fs::file_size(workspace().archive);
    const char* iterations = std::getenv("INSTALL_BENCH_ITERATIONS");
    // A fixed iteration count keeps the library from rerunning SideBySide to search for one. Text
    // that is not a number makes atoi return 0, which max raises to 1.
    benchmark::RegisterBenchmark("SideBySide", SideBySide)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(iterations ? std::max(1, std::atoi(iterations)) : kIterations);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vips_shutdown();
    return 0;
}
