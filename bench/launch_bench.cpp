// Wall-clock time of whole processes: the headless application launched to its first drawn
// workbench, beside the floor of a bare Qt GUI process (launch_floor). Figures, never a pass/fail.
//
// Rows, each run pinned to one core (the affinity taskset -c N sets, applied in the child before
// exec, so no extra exec is timed) and unpinned:
//   floor        launch_floor: QGuiApplication on the offscreen platform, then exit
//   warm         data seeded once before; script "draw\nquit"
//   warm+expect  the same with "expect-tag -202 visible" before the draw
//   first        a fresh, empty data folder every run (the seeding included); "wait 0.5\ndraw\nquit"
// and two rows that say where part of the difference goes:
//   floor+libs   launch_floor_libs: the floor linked against every shared library pindrel loads
//   warm-fc      warm, with FONTCONFIG_FILE naming an empty configuration (the application draws
//                only its bundled fonts, so the pictures are the same; Qt otherwise has fontconfig
//                read the system's whole configuration at the first text)
// The rows take turns within each round, so a change of the machine's load reaches all of them.
// Each row's figures: median, quartiles and extremes of the wall-clock time, and the median CPU
// time (user + system) and peak resident memory of the child.
// --json PATH also writes those figures as JSON (one object a row), for scripts/bench.sh's table.
//   build/<release>/bench/launch_bench [--runs 20] [--cpu N] [--app PATH] [--floor PATH] [--floor-libs PATH] [--json PATH]
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Options {
    int runs = 20;
    int cpu = -1;
    std::string app = PINDREL_APP_PATH;
    std::string floor = LAUNCH_FLOOR_PATH;
    std::string floorWithLibraries = LAUNCH_FLOOR_LIBS_PATH;
    std::string json;
};

struct Sample {
    double wallMs = 0;
    double cpuMs = 0;
    double maxRssMb = 0;
};

struct Row {
    std::string name;
    bool pinned = false;
    std::vector<std::string> arguments; // without the data folder
    bool freshDataFolder = false;
    bool usesData = false;
    std::vector<std::string> environment; // added to the child's
    std::vector<Sample> samples;
};

struct Workspace {
    fs::path root;
    fs::path warmData;
    fs::path pictures;
    fs::path runtime;
    fs::path childLog;
    fs::path emptyFontConfig;
};

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    auto index = std::size_t(std::max(1.0, std::ceil(fraction * double(values.size())))) - 1;
    return values[std::min(index, values.size() - 1)];
}

std::vector<double> field(const std::vector<Sample>& samples, double Sample::*member)
{
    std::vector<double> values;
    for (const auto& sample : samples)
        values.push_back(sample.*member);
    return values;
}

double microseconds(const timeval& time)
{
    return double(time.tv_sec) * 1e6 + double(time.tv_usec);
}

// The child's environment: ours, with the offscreen platform and a runtime folder of its own (Qt
// warns without one, and the warning would be timed too).
std::vector<std::string> childEnvironment(const Workspace& workspace, const std::vector<std::string>& extra)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        if (text.rfind("QT_QPA_PLATFORM=", 0) == 0 || text.rfind("XDG_RUNTIME_DIR=", 0) == 0)
            continue;
        entries.push_back(std::move(text));
    }
    entries.push_back("QT_QPA_PLATFORM=offscreen");
    entries.push_back("XDG_RUNTIME_DIR=" + workspace.runtime.string());
    entries.insert(entries.end(), extra.begin(), extra.end());
    return entries;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (auto& text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Runs the command to its end; null when it could not start or did not exit with 0 (its output
// is then in the child log).
std::optional<Sample> timedRun(std::vector<std::string> command, std::optional<int> cpu, const Workspace& workspace,
                               const std::vector<std::string>& extraEnvironment = {})
{
    auto environment = childEnvironment(workspace, extraEnvironment);
    auto argv = pointersTo(command);
    auto envp = pointersTo(environment);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        if (cpu) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(*cpu, &set);
            sched_setaffinity(0, sizeof set, &set);
        } else {
            cpu_set_t all;
            CPU_ZERO(&all);
            for (int i = 0; i < CPU_SETSIZE && i < int(sysconf(_SC_NPROCESSORS_ONLN)); ++i)
                CPU_SET(i, &all);
            sched_setaffinity(0, sizeof all, &all);
        }
        const int log = open(workspace.childLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
            close(log);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return std::nullopt;
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    Sample sample;
    sample.wallMs = std::chrono::duration<double, std::milli>(end - start).count();
    sample.cpuMs = (microseconds(usage.ru_utime) + microseconds(usage.ru_stime)) / 1000;
    sample.maxRssMb = double(usage.ru_maxrss) / 1024;
    return sample;
}

void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> appCommand(const Options& options, const fs::path& script, const Workspace& workspace)
{
    return {options.app, "--headless", "--device", "iphone-retina", "--pictures-dir", workspace.pictures.string(),
            "--script", script.string()};
}

std::vector<Row> makeRows(const Options& options, const Workspace& workspace)
{
    const fs::path warm = workspace.root / "warm.txt";
    const fs::path warmExpect = workspace.root / "warm-expect.txt";
    const fs::path first = workspace.root / "first.txt";
    writeText(warm, "draw\nquit\n");
    writeText(warmExpect, "expect-tag -202 visible\ndraw\nquit\n");
    writeText(first, "wait 0.5\ndraw\nquit\n");
    writeText(workspace.emptyFontConfig, "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    const std::string noSystemFonts = "FONTCONFIG_FILE=" + workspace.emptyFontConfig.string();
    std::vector<Row> rows;
    for (bool pinned : {true, false}) {
        rows.push_back({"floor", pinned, {options.floor}, false, false, {}, {}});
        rows.push_back({"warm", pinned, appCommand(options, warm, workspace), false, true, {}, {}});
        rows.push_back({"warm+expect", pinned, appCommand(options, warmExpect, workspace), false, true, {}, {}});
        rows.push_back({"first", pinned, appCommand(options, first, workspace), true, true, {}, {}});
        rows.push_back({"floor+libs", pinned, {options.floorWithLibraries}, false, false, {}, {}});
        rows.push_back({"warm-fc", pinned, appCommand(options, warm, workspace), false, true, {noSystemFonts}, {}});
    }
    return rows;
}

std::optional<Sample> runRow(const Row& row, const Options& options, const Workspace& workspace, int round)
{
    auto command = row.arguments;
    fs::path data = workspace.warmData;
    if (row.freshDataFolder) {
        data = workspace.root / ("first-" + std::to_string(round) + (row.pinned ? "-pinned" : ""));
        fs::remove_all(data);
    }
    if (row.usesData) {
        command.push_back("--data-dir");
        command.push_back(data.string());
    }
    auto sample = timedRun(command, row.pinned ? std::optional<int>(options.cpu) : std::nullopt, workspace,
                           row.environment);
    if (row.freshDataFolder)
        fs::remove_all(data);
    return sample;
}

int allowedCpu(int asked)
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 0;
    if (asked >= 0 && CPU_ISSET(asked, &set))
        return asked;
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu) {
        if (CPU_ISSET(cpu, &set))
            return cpu;
    }
    return 0;
}

std::optional<Options> parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (i + 1 >= argc)
            return std::nullopt;
        std::string value = argv[++i];
        if (argument == "--runs")
            options.runs = std::max(1, std::atoi(value.c_str()));
        else if (argument == "--cpu")
            options.cpu = std::atoi(value.c_str());
        else if (argument == "--app")
            options.app = value;
        else if (argument == "--floor")
            options.floor = value;
        else if (argument == "--floor-libs")
            options.floorWithLibraries = value;
        else if (argument == "--json")
            options.json = value;
        else
            return std::nullopt;
    }
    options.cpu = allowedCpu(options.cpu);
    return options;
}

void printRows(const std::vector<Row>& rows)
{
    std::printf("%-12s %-8s %8s %17s %17s %9s %9s\n", "row", "cpu", "median", "p25 - p75", "min - max", "cpu time",
                "max rss");
    for (const auto& row : rows) {
        auto wall = field(row.samples, &Sample::wallMs);
        std::printf("%-12s %-8s %6.1f ms %6.1f - %6.1f ms %6.1f - %6.1f ms %6.1f ms %6.1f MB\n", row.name.c_str(),
                    row.pinned ? "pinned" : "any", percentile(wall, 0.5), percentile(wall, 0.25),
                    percentile(wall, 0.75), percentile(wall, 0), percentile(wall, 1),
                    percentile(field(row.samples, &Sample::cpuMs), 0.5),
                    percentile(field(row.samples, &Sample::maxRssMb), 0.5));
    }
}

bool writeJson(const std::vector<Row>& rows, int cpu, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    std::fprintf(file, "{\"pinned_cpu\": %d, \"rows\": [", cpu);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        auto wall = field(row.samples, &Sample::wallMs);
        std::fprintf(file,
                     "%s\n  {\"name\": \"%s\", \"pinned\": %s, \"runs\": %zu, \"median_ms\": %.3f, \"p25_ms\": %.3f, "
                     "\"p75_ms\": %.3f, \"min_ms\": %.3f, \"max_ms\": %.3f, \"cpu_ms\": %.3f, \"max_rss_MB\": %.2f}",
                     i ? "," : "", row.name.c_str(), row.pinned ? "true" : "false", row.samples.size(),
                     percentile(wall, 0.5), percentile(wall, 0.25), percentile(wall, 0.75), percentile(wall, 0),
                     percentile(wall, 1), percentile(field(row.samples, &Sample::cpuMs), 0.5),
                     percentile(field(row.samples, &Sample::maxRssMb), 0.5));
    }
    std::fprintf(file, "\n]}\n");
    return std::fclose(file) == 0;
}

double medianOf(const std::vector<Row>& rows, const std::string& name, bool pinned)
{
    for (const auto& row : rows) {
        if (row.name == name && row.pinned == pinned)
            return percentile(field(row.samples, &Sample::wallMs), 0.5);
    }
    return NAN;
}

void printRatios(const std::vector<Row>& rows)
{
    for (bool pinned : {true, false}) {
        const double floor = medianOf(rows, "floor", pinned);
        const double warm = medianOf(rows, "warm", pinned);
        std::printf("%s: warm / floor %.2f (goal <= 2.5; warm goal < 100 ms), warm+expect / warm %.2f, first %.1f ms "
                    "(goal < 200 ms); libraries %+.1f ms, system fonts %+.1f ms\n",
                    pinned ? "pinned" : "any core", warm / floor, medianOf(rows, "warm+expect", pinned) / warm,
                    medianOf(rows, "first", pinned), medianOf(rows, "floor+libs", pinned) - floor,
                    warm - medianOf(rows, "warm-fc", pinned));
    }
}

} // namespace

int main(int argc, char** argv)
{
    auto options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: %s [--runs N] [--cpu N] [--app PATH] [--floor PATH] [--floor-libs PATH]\n",
                     argv[0]);
        return 2;
    }
    char pattern[] = "/tmp/pindrel-launch-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    Workspace workspace{pattern, fs::path(pattern) / "warm-data", fs::path(pattern) / "pictures",
                        fs::path(pattern) / "runtime", fs::path(pattern) / "child.log",
                        fs::path(pattern) / "empty-fonts.conf"};
    fs::create_directories(workspace.pictures);
    fs::create_directories(workspace.runtime);
    fs::permissions(workspace.runtime, fs::perms::owner_all, fs::perm_options::replace);

    auto rows = makeRows(*options, workspace);
    int status = 0;
    // The warm rows' data folder, seeded once by a first launch.
    auto seed = appCommand(*options, workspace.root / "first.txt", workspace);
    seed.insert(seed.end(), {"--data-dir", workspace.warmData.string()});
    if (!timedRun(seed, std::nullopt, workspace)) {
        std::fprintf(stderr, "seeding the warm data folder failed:\n%s\n", fileText(workspace.childLog).c_str());
        status = 1;
    }
    // Round 0 seeds the warm data folder and fills the page cache; it is not counted.
    for (int round = 0; round <= options->runs && status == 0; ++round) {
        for (auto& row : rows) {
            auto sample = runRow(row, *options, workspace, round);
            if (!sample) {
                std::fprintf(stderr, "%s (%s) failed:\n%s\n", row.name.c_str(), row.pinned ? "pinned" : "any",
                             fileText(workspace.childLog).c_str());
                status = 1;
                break;
            }
            if (round > 0)
                row.samples.push_back(*sample);
        }
    }
    if (status == 0) {
        std::printf("%d runs a row; pinned rows on cpu %d\n", options->runs, options->cpu);
        printRows(rows);
        printRatios(rows);
        if (!options->json.empty() && !writeJson(rows, options->cpu, options->json)) {
            std::fprintf(stderr, "could not write %s\n", options->json.c_str());
            status = 1;
        }
    }
    fs::remove_all(workspace.root);
    return status;
}
