// Paging through many backgrounds in the real application: the draw time of every frame of the
// settle animations, the peak resident memory and the memory warnings on the way.
//
// The application runs in-process on iphone-retina over a bundle of the bench's own: a seed folder
// of 200 photo-like 640 x 960 JPEG backgrounds (150 - 250 KB each, with thumbnails), one
// full-screen frame PNG with alpha, and the build's interface pictures, fonts and strings. The first
// launch seeds from it; the memory monitor watches a budget of 96 MB (--budget-mb), as the desktop
// host runs it. A finger then drags the background workbench one page to the left 199 times (240
// points in 0.3 s, as host::EventSynthesizer::drag moves it), and the screen is drawn as a display
// draws it: the clock moves a frame (1/60 s) at a time, during the drag and then until the settle is
// over, and ui::ScreenRenderer::renderFrame draws every frame. Only the drawing is timed; settle
// frames are the figure, drag frames are given beside them. The floor is a memcpy of one 640 x 960 x
// 4 frame in the same loop.
//
// Then, in the same application, four packages of 50 of those pictures each (deflated zips served
// by the reference content server on loopback) are downloaded at once from the download screen and
// installed as each arrives: the peak resident memory of that spell is the second figure.
// Google Benchmark rows (run once each, the figures are counters): paging/200_backgrounds and
// memory/four_downloads_installing. The process pins itself to one core:
//   [PINDREL_BENCH_CPU=n] build/<release>/bench/paging_bench [--pages N] [--budget-mb N] [--benchmark_out=...]
#include "bench/support/BenchApplication.h"
#include "bench/support/BenchFigures.h"
#include "bench/support/PhotoLikePicture.h"
#include "bench/support/TemporaryFolder.h"
#include "core/AppSettings.h"
#include "packages/DownloadViewController.h"
#include "packages/Package.h"
#include "platform/base/LaunchSettings.h"
#include "platform/base/RunLoop.h"
#include "platform/base/VirtualClock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/TouchInput.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/tables/TableViewCell.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "tools/content-server/ContentServer.h"
#include "workbench/MainViewController_iPhone.h"
#include "workbench/ViewTags.h"
#include "workbench/paging/BackgroundScrollView.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QString>
#include <benchmark/benchmark.h>
#include <zip.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr int kDefaultPages = 200;
constexpr double kFrameSeconds = 1.0 / 60;
// One page to the left: as far and as fast as the scripted drags of the scenarios.
constexpr ui::Point kDragStart{280, 240};
constexpr ui::Point kDragEnd{40, 240};
constexpr int kDragFrames = 18; // 0.3 s
// A settle that has not ended after this many frames is reported as stuck.
constexpr int kMostFramesASettle = 240;
constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr int kPackages = 4;
constexpr int kPicturesAPackage = 50;

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string backgroundName(int index)
{
    char name[32];
    std::snprintf(name, sizeof name, "%03d-photo.jpg", index + 1);
    return name;
}

std::string packageName(int package)
{
    return "bench_package_" + std::to_string(package + 1) + ".zip";
}

// Deflated at zlib's default level, as a server's zip tool writes it, the pictures at the top level.
bool writePackage(const fs::path& archivePath, const std::vector<std::string>& jpegs, int package)
{
    zipFile archive = zipOpen64(archivePath.c_str(), APPEND_STATUS_CREATE);
    if (!archive)
        return false;
    bool written = true;
    for (int i = 0; i < kPicturesAPackage && written; ++i) {
        zip_fileinfo info{};
        const std::string& bytes = jpegs[std::size_t(package * kPicturesAPackage + i) % jpegs.size()];
        const std::string name = "package" + std::to_string(package + 1) + "-" + backgroundName(i);
        written = zipOpenNewFileInZip64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0) == ZIP_OK
            && zipWriteInFileInZip(archive, bytes.data(), unsigned(bytes.size())) == ZIP_OK
            && zipCloseFileInZip(archive) == ZIP_OK;
    }
    return zipClose(archive, nullptr) == ZIP_OK && written;
}

// What the content server serves: the four packages for double-density phones and their list.
bool writePackages(const fs::path& content, const std::vector<std::string>& jpegs)
{
    const fs::path resources = content / "pindrel" / "resources";
    fs::create_directories(resources / "iphone_retina");
    std::string list = "[";
    for (int package = 0; package < kPackages; ++package) {
        const fs::path archive = resources / "iphone_retina" / packageName(package);
        if (!writePackage(archive, jpegs, package))
            return false;
        list += std::string(package ? ", " : "") + "{\"filename\": \"" + packageName(package) + "\", \"size\": \"" +
            std::to_string(fs::file_size(archive) / 1000) + " KB\", \"description\": \"Fifty backgrounds\", \"type\": 1}";
    }
    writeFile(resources / "get_res_lists.php", list + "]");
    return true;
}

// In a child process, so that the memory the pictures took while being made (heaps of several
// threads) is not counted as the application's.
bool writeBackgroundsInChildProcess(const fs::path& folder, int count, const fs::path& content)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        fs::create_directories(folder / "thumbnails");
        std::vector<std::string> jpegs(static_cast<std::size_t>(count));
        std::atomic<int> next{0};
        std::vector<std::thread> makers;
        for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i) {
            makers.emplace_back([&] {
                for (int index = next++; index < count; index = next++) {
                    benchsupport::PhotoLikePicture picture(kWidth, kHeight, unsigned(index));
                    // Qualities 90 - 95 spread the files over 150 - 250 KB, as camera pictures vary.
                    jpegs[std::size_t(index)] = picture.jpeg(90 + index % 6);
                    writeFile(folder / backgroundName(index), jpegs[std::size_t(index)]);
                    writeFile(folder / "thumbnails" / backgroundName(index), picture.thumbnailJpeg(200, 300, 60));
                }
            });
        }
        for (auto& maker : makers)
            maker.join();
        _exit(writePackages(content, jpegs) ? 0 : 1);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// An instant-photo frame: an opaque card with a soft shadow round a clear window.
QImage framePicture()
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(246, 243, 236));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF window(56, 96, kWidth - 112, kHeight - 300);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int step = 8; step >= 1; --step) {
        painter.setBrush(QColor(60, 50, 40, 255 - 22 * (8 - step)));
        painter.drawRoundedRect(window.adjusted(-step, -step, step, step), 8 + step, 8 + step);
    }
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(window, 8, 8);
    return image;
}

bool writeFramePicture(const fs::path& folder)
{
    fs::create_directories(folder / "thumbnails");
    const QImage picture = framePicture();
    const QImage thumbnail = picture.scaled(200, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture.save(QString::fromStdString((folder / "01-instant.png").string()), "PNG")
        && thumbnail.save(QString::fromStdString((folder / "thumbnails" / "01-instant.png").string()), "PNG");
}

// The build's interface pictures, fonts, strings and version, beside the bench's own seed folder.
void linkBuildResources(const fs::path& bundle)
{
    const fs::path build = PINDREL_BUNDLE_DIR;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(build, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".png")
            fs::create_symlink(entry.path(), bundle / entry.path().filename(), error);
    }
    fs::create_directory_symlink(build / "fonts", bundle / "fonts", error);
    fs::create_directory_symlink(build / "en.lproj", bundle / "en.lproj", error);
    fs::copy_file(build / "pref.plist", bundle / "pref.plist", error);
}

struct Frames {
    std::vector<double> settleMs;
    std::vector<double> settleCpuMs; // the main thread's CPU time: what the load of other processes leaves out
    std::vector<double> firstOfSettleMs; // the first frame after the finger lifts
    std::vector<double> dragMs;
    std::vector<double> floorMs;
    std::vector<int> framesPerSettle;
};

// Draws one frame, timed, and the floor beside it; frames that drew nothing are not counted.
class FrameDrawer {
public:
    FrameDrawer(ui::ScreenRenderer& renderer, base::VirtualClock& clock, Frames& frames)
        : renderer_(renderer), clock_(clock), frames_(frames)
    {
    }

    // The time of the frame, or null when it drew nothing.
    std::optional<double> draw(std::vector<double>& into, std::vector<double>* cpuInto = nullptr)
    {
        const double cpuStart = benchsupport::threadCpuMilliseconds();
        auto start = std::chrono::steady_clock::now();
        auto drawn = renderer_.renderFrame(clock_.now());
        const double ms = benchsupport::millisecondsSince(start);
        const double cpuMs = benchsupport::threadCpuMilliseconds() - cpuStart;
        benchmark::DoNotOptimize(drawn);
        if (drawn.isEmpty())
            return std::nullopt;
        into.push_back(ms);
        if (cpuInto)
            cpuInto->push_back(cpuMs);
        drawFloor();
        return ms;
    }

private:
    void drawFloor()
    {
        auto start = std::chrono::steady_clock::now();
        std::memcpy(target_.data(), source_.data(), source_.size());
        benchmark::ClobberMemory();
        frames_.floorMs.push_back(benchsupport::millisecondsSince(start));
        source_[frames_.floorMs.size() % source_.size()] ^= 1; // a different frame each time
    }

    ui::ScreenRenderer& renderer_;
    base::VirtualClock& clock_;
    Frames& frames_;
    std::vector<unsigned char> source_ = std::vector<unsigned char>(std::size_t(kWidth) * kHeight * 4, 7);
    std::vector<unsigned char> target_ = std::vector<unsigned char>(source_.size());
};

void nextFrame(base::VirtualClock& clock)
{
    base::RunLoop::main().advance(clock, kFrameSeconds);
}

// A finger from kDragStart to kDragEnd, one move a frame, each frame drawn after its move.
void dragOnePage(ui::Window& window, base::VirtualClock& clock, FrameDrawer& drawer, Frames& frames, int finger)
{
    window.sendTouches({{finger, ui::TouchPhase::Began, kDragStart}}, clock.now());
    for (int step = 1; step <= kDragFrames; ++step) {
        nextFrame(clock);
        const float progress = float(step) / kDragFrames;
        const ui::Point at{kDragStart.x + (kDragEnd.x - kDragStart.x) * progress, kDragStart.y};
        window.sendTouches({{finger, ui::TouchPhase::Moved, at}}, clock.now());
        drawer.draw(frames.dragMs);
    }
    window.sendTouches({{finger, ui::TouchPhase::Ended, kDragEnd}}, clock.now());
}

// The frames of the settle that follows the drag, until nothing moves any more.
bool drawSettle(BackgroundScrollView& paging, ui::ScreenRenderer& renderer, base::VirtualClock& clock,
                FrameDrawer& drawer, Frames& frames)
{
    int count = 0;
    while (paging.isDecelerating() || renderer.wantsAnotherFrame()) {
        if (++count > kMostFramesASettle)
            return false;
        nextFrame(clock);
        auto drawn = drawer.draw(frames.settleMs, &frames.settleCpuMs);
        if (drawn && count == 1)
            frames.firstOfSettleMs.push_back(*drawn);
    }
    frames.framesPerSettle.push_back(count);
    return true;
}

double megabytesOf(const char* field)
{
    return double(benchsupport::statusBytes(field).value_or(0)) / kMegabyte;
}

void printFigures(const Frames& frames, int pagesTurned, int cpu, const benchsupport::BenchApplication& app,
                  double budgetMegabytes)
{
    using benchsupport::percentile;
    std::vector<double> settles(frames.framesPerSettle.begin(), frames.framesPerSettle.end());
    std::printf("pinned to cpu %d; %d pages turned; %zu settle frames drawn (%.0f a settle), %zu drag frames\n", cpu,
                pagesTurned, frames.settleMs.size(), percentile(settles, 0.5), frames.dragMs.size());
    auto print = [](const char* name, const std::vector<double>& ms) {
        std::printf("%-16s median %.3f ms  p90 %.3f ms  p99 %.3f ms  max %.3f ms\n", name, percentile(ms, 0.5),
                    percentile(ms, 0.9), percentile(ms, 0.99), percentile(ms, 1));
    };
    print("settle frames:", frames.settleMs);
    std::printf("                 (goal: p99 <= 2 ms)\n");
    print("  CPU time:", frames.settleCpuMs);
    print("first of settle:", frames.firstOfSettleMs);
    print("drag frames:", frames.dragMs);
    print("floor (memcpy):", frames.floorMs);
    std::printf("settle p99 / floor median %.2f\n", percentile(frames.settleMs, 0.99) / percentile(frames.floorMs, 0.5));
    std::printf("peak resident (VmHWM) %.1f MB (goal < 150 MB); at the end VmRSS %.1f MB, RssAnon %.1f MB\n",
                megabytesOf("VmHWM"), megabytesOf("VmRSS"), megabytesOf("RssAnon"));
    std::printf("memory warnings %d (budget %.0f MB of anonymous resident memory)\n", app.memoryWarnings(),
                budgetMegabytes);
}

// The value after --name, when given.
std::optional<int> option(int argc, char** argv, const char* name)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    }
    return std::nullopt;
}

// The application over the bench's seed folder, launched, with the content server beside it.
struct Session {
    benchsupport::TemporaryFolder work{"pindrel-paging-bench"};
    std::unique_ptr<contentserver::ContentServer> server;
    std::unique_ptr<benchsupport::BenchApplication> app;
    int pages = kDefaultPages;
    int budgetMegabytes = 96;
    int cpu = 0;
};

Session& session()
{
    static Session shared;
    return shared;
}

bool setUp(int pages, int budgetMegabytes)
{
    Session& s = session();
    s.pages = pages;
    s.budgetMegabytes = budgetMegabytes;
    const fs::path bundle = s.work.join("bundle"), seed = bundle / "iphone_retina", content = s.work.join("content");
    fs::create_directories(seed / "decorations");
    if (s.work.path().empty() || !writeBackgroundsInChildProcess(seed / "backgrounds", pages, content)) {
        std::fprintf(stderr, "could not write the backgrounds and the packages\n");
        return false;
    }
    s.server = std::make_unique<contentserver::ContentServer>(content.string());
    if (!s.server->start()) {
        std::fprintf(stderr, "the content server cannot bind\n");
        return false;
    }
    base::LaunchSettings::setContentServerURL(s.server->baseURL());
    s.cpu = benchsupport::pinToOneCore();
    s.app = std::make_unique<benchsupport::BenchApplication>(bundle.string(), s.work.join("data"),
                                                             s.work.join("pictures"),
                                                             std::size_t(budgetMegabytes) * 1024 * 1024);
    AppSettings::reload();
    if (!writeFramePicture(seed / "frames")) {
        std::fprintf(stderr, "could not write the frame\n");
        return false;
    }
    linkBuildResources(bundle);
    benchsupport::resetPeakResidentMemory();
    if (!s.app->launchToMainScreen()) {
        std::fprintf(stderr, "the main screen did not come up\n");
        return false;
    }
    return true;
}

void PageThroughBackgrounds(benchmark::State& state)
{
    Session& s = session();
    auto* paging =
        dynamic_cast<BackgroundScrollView*>(s.app->mainScreen().view()->viewWithTag(ViewTags::kBackgroundPaging));
    if (!paging || int(s.app->mainScreen().backgrounds().size()) != s.pages) {
        state.SkipWithError("the background workbench does not show every background");
        return;
    }
    ui::ScreenRenderer renderer(ui::Screen::mainScreen());
    renderer.renderAll(s.app->clock().now());
    Frames frames;
    FrameDrawer drawer(renderer, s.app->clock(), frames);
    ui::Window& window = *ui::Application::shared().windows().front();
    int turned = 0;
    for (auto _ : state) {
        for (int page = paging->currentPage() + 1; page < s.pages; ++page) {
            dragOnePage(window, s.app->clock(), drawer, frames, page);
            if (!drawSettle(*paging, renderer, s.app->clock(), drawer, frames)) {
                state.SkipWithError("a settle did not end");
                return;
            }
            if (paging->currentPage() != page) {
                state.SkipWithError("a drag ended on another page");
                return;
            }
            ++turned;
        }
    }
    printFigures(frames, turned, s.cpu, *s.app, s.budgetMegabytes);
    using benchsupport::percentile;
    state.counters["pages_turned"] = turned;
    state.counters["settle_median_ms"] = percentile(frames.settleMs, 0.5);
    state.counters["settle_p99_ms"] = percentile(frames.settleMs, 0.99);
    state.counters["first_of_settle_p99_ms"] = percentile(frames.firstOfSettleMs, 0.99);
    state.counters["drag_p99_ms"] = percentile(frames.dragMs, 0.99);
    state.counters["floor_median_ms"] = percentile(frames.floorMs, 0.5);
    state.counters["p99_per_floor"] = percentile(frames.settleMs, 0.99) / percentile(frames.floorMs, 0.5);
    state.counters["peak_rss_MB"] = megabytesOf("VmHWM");
    state.counters["memory_warnings"] = s.app->memoryWarnings();
}

// The main thread's work for a while: timers, animations, and the transfers' reports.
void runFor(benchsupport::BenchApplication& app, double seconds)
{
    base::RunLoop::main().advance(app.clock(), seconds, /*settleTimeoutSeconds*/ 0.2);
}

bool runUntil(benchsupport::BenchApplication& app, const std::function<bool()>& condition, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        runFor(app, 0.05);
    }
    return true;
}

DownloadViewController* downloadScreen(benchsupport::BenchApplication& app)
{
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(app.mainScreen().modalViewController());
    return navigation ? dynamic_cast<DownloadViewController*>(navigation->topViewController()) : nullptr;
}

int installedPackages(const DownloadViewController& screen)
{
    int installed = 0;
    for (const auto& package : screen.packages().value_or(std::vector<std::shared_ptr<Package>>{}))
        installed += package->status() == Package::kInstalled;
    return installed;
}

// Quick taps on every row's download button, one after the other, as a person starts them.
bool tapEveryDownloadButton(DownloadViewController& screen, benchsupport::BenchApplication& app)
{
    ui::Window& window = *ui::Application::shared().windows().front();
    window.layoutIfNeeded();
    std::vector<ui::Point> middles;
    for (int row = 0; row < kPackages; ++row) {
        screen.tableView().layoutIfNeeded();
        auto cell = screen.tableView().cellForRowAtIndexPath({0, row});
        if (!cell || !cell->accessoryView())
            return false;
        const ui::View& button = *cell->accessoryView();
        const ui::Rect frame = button.convertRectTo(button.bounds(), nullptr);
        middles.push_back({frame.midX(), frame.midY()});
    }
    for (ui::Point middle : middles) {
        window.sendTouches({{1, ui::TouchPhase::Began, middle}}, app.clock().now());
        window.sendTouches({{1, ui::TouchPhase::Ended, middle}}, app.clock().now());
    }
    return true;
}

void FourDownloadsInstalling(benchmark::State& state)
{
    Session& s = session();
    benchsupport::BenchApplication& app = *s.app;
    const int backgroundsBefore = int(app.mainScreen().backgrounds().size());
    for (auto _ : state) {
        benchsupport::resetPeakResidentMemory();
        app.mainScreen().download();
        DownloadViewController* screen = nullptr;
        const bool listed = runUntil(app, [&] {
            screen = downloadScreen(app);
            return screen && screen->packages() && screen->packages()->size() == std::size_t(kPackages);
        }, 20);
        runFor(app, 1); // the flip to the screen
        if (!listed || !tapEveryDownloadButton(*screen, app)) {
            state.SkipWithError("the download screen did not list the four packages");
            return;
        }
        if (!runUntil(app, [&] { return installedPackages(*screen) == kPackages; }, 300)) {
            state.SkipWithError("the four packages were not installed");
            return;
        }
    }
    const int added = int(app.mainScreen().backgrounds().size()) - backgroundsBefore;
    std::printf("four downloads installing at once: %d backgrounds added, peak resident (VmHWM) %.1f MB (goal < 250 "
                "MB); at the end VmRSS %.1f MB\n", added, megabytesOf("VmHWM"), megabytesOf("VmRSS"));
    if (added != kPackages * kPicturesAPackage)
        state.SkipWithError("the packages did not add their backgrounds");
    state.counters["backgrounds_added"] = added;
    state.counters["peak_rss_MB"] = megabytesOf("VmHWM");
}

BENCHMARK(PageThroughBackgrounds)->Name("paging/200_backgrounds")->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(1);
BENCHMARK(FourDownloadsInstalling)->Name("memory/four_downloads_installing")->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    const int pages = std::clamp(option(argc, argv, "--pages").value_or(kDefaultPages), 2, kDefaultPages);
    const int budgetMegabytes = std::max(1, option(argc, argv, "--budget-mb").value_or(96));
    benchmark::Initialize(&argc, argv);
    if (!setUp(pages, budgetMegabytes))
        return 1;
    benchmark::AddCustomContext("pinned_cpu", std::to_string(session().cpu));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    session().app.reset();
    base::LaunchSettings::setContentServerURL(std::nullopt);
    return 0;
}
