// The application as its own process, killed (SIGKILL) at many points of a first run that seeds
// the starter pictures, installs a package and saves a wallpaper, then started again: whatever
// the point, the database is sound, every catalogue row has its picture and every picture its
// row, and the album holds only whole pictures.

#include "platform/base/FileManager.h"
#include "platform/base/PropertyList.h"
#include "platform/media/Image.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"
#include "tests/support/ZipBuilder.h"
#include "tools/content-server/ContentServer.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Names = std::vector<std::string>;

// Opens the download screen, takes the one package the server offers where it is not installed,
// and closes the screen.
constexpr const char* kDownload = R"(expect-tag -3 visible
tap 160 36
wait-for-text spring.zip
wait 1
tap 270 86
wait 2
tap-text Done
wait 1
)";
// Seeds, downloads the package, and saves a design on the first background.
const std::string kFirstRun = std::string("wait 0.5\n") + kDownload + R"(tap 101 36
wait-for-text Saved to Photos
tap-text OK
wait 1
)";
const std::string kRestart = std::string("wait 1\n") + kDownload;

constexpr int kAtOnce = 6;

// A run of the application in its own folder, its data and Pictures folders inside it.
class AppProcess {
public:
    AppProcess(const std::string& folder, const std::string& script, const std::string& contentServer)
    {
        // Everything the child needs is made before the fork: it only changes folder and execs.
        std::vector<std::string> arguments = {PINDREL_APP_PATH, "--headless",   "--device", "iphone-retina",
                                              "--data-dir",     "data",         "--pictures-dir", "Pictures",
                                              "--content-server", contentServer, "--script", script};
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::string output = folder + "/output.txt";
        pid_ = fork();
        if (pid_ == 0) {
            int descriptor = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (chdir(folder.c_str()) != 0 || descriptor < 0)
                _exit(126);
            dup2(descriptor, 1);
            dup2(descriptor, 2);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }

    AppProcess(AppProcess&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}
    AppProcess& operator=(AppProcess&&) = delete;
    // A run left behind by a failed expectation goes with the test.
    ~AppProcess()
    {
        if (pid_ > 0) {
            kill();
            wait();
        }
    }

    void kill() const
    {
        if (pid_ > 0)
            ::kill(pid_, SIGKILL);
    }

    // The exit status, or -signal when it was killed (-1 when it never started).
    int wait()
    {
        int status = 0;
        while (pid_ > 0 && waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        return reaped(status);
    }

    // The same once it has ended, without waiting.
    std::optional<int> ended()
    {
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_)
            return pid_ <= 0 ? std::optional<int>(-1) : std::nullopt;
        return reaped(status);
    }

private:
    int reaped(int status)
    {
        if (pid_ <= 0)
            return -1;
        pid_ = -1;
        return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
    }

    pid_t pid_ = -1;
};

// The files that show how far a first run has come: the seeding has ended; the package has
// arrived and is being unpacked; it is installed. The end of the process is the last milestone.
constexpr std::size_t kMilestones = 4;

bool reached(const std::string& folder, std::size_t milestone)
{
    std::string doc = folder + "/data/.myDoc";
    switch (milestone) {
    case 0:
        return fs::exists(doc + "/resouces");
    case 1:
        return fs::exists(doc + "/temp/spring");
    case 2:
        return fs::exists(doc + "/resouces/backgrounds/spring_meadow.jpg") && !fs::exists(doc + "/temp/spring");
    default:
        return false;
    }
}

// A first run watched as it goes: the time each milestone was reached, in seconds after its start.
struct WatchedRun {
    WatchedRun(std::string runFolder, const std::string& script, const std::string& contentServer)
        : folder(std::move(runFolder)), process(folder, script, contentServer), started(Clock::now())
    {
    }

    // False once the process has ended.
    bool poll()
    {
        if (status)
            return false;
        double now = seconds();
        while (reachedAt.size() + 1 < kMilestones && reached(folder, reachedAt.size()))
            reachedAt.push_back(now);
        status = process.ended();
        // A run that ended by itself has passed every milestone.
        if (status && *status >= 0)
            reachedAt.resize(kMilestones, now);
        return !status;
    }

    double seconds() const { return std::chrono::duration<double>(Clock::now() - started).count(); }

    std::string folder;
    AppProcess process;
    Clock::time_point started;
    std::vector<double> reachedAt;
    std::optional<int> status;
};

// A phase runs from a milestone (none: the start of the process) to the next one.
struct Phase {
    const char* name;
    std::optional<std::size_t> after;
    int killPoints = 0;
    double seconds = 0; // how long it took in the quickest of the watched runs
};

// Killed this long after its phase began.
struct KillPoint {
    const Phase* phase = nullptr;
    double delay = 0;
    int tries = 0;
};

class KillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string packages = content_.path() + "/pindrel/resources/iphone_retina";
        ASSERT_TRUE(base::FileManager::createDirectory(packages, true));
        ASSERT_TRUE(testsupport::ZipBuilder()
                        .add("spring_meadow.jpg", testsupport::jpegBytes(640, 960))
                        .add("spring_blossom.jpg", testsupport::jpegBytes(640, 960))
                        .writeTo(packages + "/spring.zip"));
        testsupport::writeFile(content_.path() + "/pindrel/resources/packages.json",
                               R"([{"filename": "spring.zip", "description": "Spring meadows", "type": 1}])");
        server_ = std::make_unique<contentserver::ContentServer>(content_.path());
        ASSERT_TRUE(server_->start());
        firstRun_ = scripts_.path() + "/first-run.scenario";
        restart_ = scripts_.path() + "/restart.scenario";
        testsupport::writeFile(firstRun_, kFirstRun);
        testsupport::writeFile(restart_, kRestart);
    }

    std::string newRunFolder()
    {
        std::string folder = runs_.path() + "/" + std::to_string(runCount_++);
        fs::create_directories(folder);
        return folder;
    }

    static std::string output(const std::string& folder)
    {
        return base::FileManager::contentsAtPath(folder + "/output.txt").value_or("");
    }

    // Whole runs, a few at once as the killed runs go, so that they take as long: how long each
    // phase takes.
    void measure(std::vector<Phase>& phases)
    {
        std::vector<std::unique_ptr<WatchedRun>> runs;
        for (int index = 0; index < kAtOnce; ++index)
            runs.push_back(std::make_unique<WatchedRun>(newRunFolder(), firstRun_, server_->baseURL()));
        pollUntilEnded(runs, [](WatchedRun&) {});
        for (Phase& phase : phases) {
            std::vector<double> durations;
            for (const auto& run : runs) {
                if (run->reachedAt.size() != kMilestones)
                    continue;
                std::size_t end = phase.after ? *phase.after + 1 : 0;
                durations.push_back(run->reachedAt[end] - (phase.after ? run->reachedAt[*phase.after] : 0));
            }
            // The quickest, so that the points fall inside the phase of most runs.
            phase.seconds = durations.empty() ? 0 : *std::min_element(durations.begin(), durations.end());
        }
        for (const auto& run : runs) {
            EXPECT_EQ(run->status, 0) << output(run->folder);
            expectConsistent(run->folder);
        }
    }

    static void pollUntilEnded(std::vector<std::unique_ptr<WatchedRun>>& runs, const std::function<void(WatchedRun&)>& step)
    {
        for (bool running = true; running;) {
            running = false;
            for (auto& run : runs) {
                if (run->poll()) {
                    step(*run);
                    running = true;
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
    }

    // Whatever a run left: a database that passes its check, rows and pictures that match, the
    // package installed once, preferences that read, and only whole pictures in the album.
    void expectConsistent(const std::string& folder)
    {
        std::string doc = folder + "/data/.myDoc";
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open_v2((doc + "/db/db.sqlite").c_str(), &database, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        EXPECT_EQ(column(database, "PRAGMA integrity_check"), Names{"ok"});
        for (const auto& [table, resources] : {std::pair{"backgrounds", "backgrounds"}, std::pair{"screen_frames", "frames"},
                                               std::pair{"decorations", "decorations"}}) {
            std::string resourceFolder = doc + "/resouces/" + resources;
            Names rows = column(database, std::string("SELECT filename FROM ") + table);
            std::sort(rows.begin(), rows.end());
            EXPECT_FALSE(rows.empty()) << table << ": the restart seeds what the first run did not";
            EXPECT_EQ(picturesIn(resourceFolder), rows) << table << ": every row has its picture and every picture its row";
        }
        EXPECT_EQ(column(database, "SELECT filename FROM packages"), Names{"spring.zip"});
        EXPECT_EQ(column(database, "SELECT filename FROM backgrounds WHERE filename LIKE 'spring%' ORDER BY filename"),
                  (Names{"spring_blossom.jpg", "spring_meadow.jpg"}));
        sqlite3_close(database);
        auto preferences = base::PropertyList::readFile(doc + "/pref.plist");
        EXPECT_TRUE(preferences && preferences->as<base::PropertyDictionary>()) << "the preferences read whole";
        for (const auto& entry : fs::directory_iterator(folder + "/Pictures/Pindrel", ignored_)) {
            auto picture = media::Image::fromFile(entry.path().string());
            EXPECT_TRUE(picture && picture->pixelWidth() == 640) << entry.path() << " is a whole picture";
        }
    }

    static Names column(sqlite3* database, const std::string& sql)
    {
        Names values;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            return {"cannot prepare " + sql + ": " + sqlite3_errmsg(database)};
        while (sqlite3_step(statement) == SQLITE_ROW)
            values.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return values;
    }

    static Names picturesIn(const std::string& folder)
    {
        Names names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (entry.is_regular_file())
                names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Runs kill points a few at once: each run killed at its point, then started again to the end.
    // A run that ended before its point is run again with the point halfway nearer its phase's start.
    void killAndRestart(std::vector<KillPoint> pending, std::map<std::string, int>& killed)
    {
        constexpr int kTries = 4;
        while (!pending.empty()) {
            std::vector<KillPoint> batch(pending.begin(), pending.begin() + std::min<long>(kAtOnce, long(pending.size())));
            pending.erase(pending.begin(), pending.begin() + long(batch.size()));
            std::vector<std::unique_ptr<WatchedRun>> runs;
            for (std::size_t index = 0; index < batch.size(); ++index)
                runs.push_back(std::make_unique<WatchedRun>(newRunFolder(), firstRun_, server_->baseURL()));
            pollUntilEnded(runs, [&](WatchedRun& run) {
                const KillPoint& point = batch[indexOf(runs, run)];
                const auto& after = point.phase->after;
                if (after && run.reachedAt.size() <= *after)
                    return;
                if (run.seconds() >= (after ? run.reachedAt[*after] : 0) + point.delay)
                    run.process.kill();
            });
            std::vector<AppProcess> restarts;
            for (const auto& run : runs)
                restarts.emplace_back(run->folder, restart_, server_->baseURL());
            for (std::size_t index = 0; index < batch.size(); ++index) {
                const KillPoint& point = batch[index];
                WatchedRun& run = *runs[index];
                if (run.status == -SIGKILL)
                    ++killed[point.phase->name];
                else if (point.tries + 1 < kTries)
                    pending.push_back({point.phase, point.delay / 2, point.tries + 1});
                SCOPED_TRACE(std::string(point.phase->name) + " + " + std::to_string(point.delay) + " s");
                EXPECT_EQ(restarts[index].wait(), 0) << output(run.folder);
                expectConsistent(run.folder);
            }
        }
    }

    static std::size_t indexOf(const std::vector<std::unique_ptr<WatchedRun>>& runs, const WatchedRun& run)
    {
        for (std::size_t index = 0; index < runs.size(); ++index) {
            if (runs[index].get() == &run)
                return index;
        }
        return 0;
    }

    testsupport::TemporaryFolder content_;
    testsupport::TemporaryFolder scripts_;
    testsupport::TemporaryFolder runs_;
    std::unique_ptr<contentserver::ContentServer> server_;
    std::string firstRun_;
    std::string restart_;
    int runCount_ = 0;
    std::error_code ignored_;
};

TEST_F(KillTest, KilledAnywhereInTheFirstRunAndStartedAgainLosesNothing)
{
    std::vector<Phase> phases = {{"launch and seeding", std::nullopt, 15},
                                 {"download", 0, 10},
                                 {"installation", 1, 20},
                                 {"save", 2, 15}};
    measure(phases);
    std::vector<KillPoint> points;
    for (const Phase& phase : phases) {
        for (int index = 0; index < phase.killPoints; ++index)
            points.push_back({&phase, (index + 0.5) / phase.killPoints * phase.seconds});
    }
    std::map<std::string, int> killed;
    killAndRestart(points, killed);

    int total = 0;
    for (const Phase& phase : phases) {
        std::cout << phase.name << " (" << phase.seconds << " s): killed " << killed[phase.name] << " times\n";
        total += killed[phase.name];
    }
    EXPECT_GE(total, 50) << "runs that ended before their kill point, however near its start, do not count";
}

} // namespace
