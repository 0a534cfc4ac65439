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
// 4 frame in the same loop. The process pins itself to one core:
//   [PINDREL_BENCH_CPU=n] build/<release>/bench/paging_bench [--pages N] [--budget-mb N]
#include "bench/support/BenchApplication.h"
#include "bench/support/BenchFigures.h"
#include "bench/support/PhotoLikePicture.h"
#include "bench/support/TemporaryFolder.h"
#include "platform/base/RunLoop.h"
#include "platform/base/VirtualClock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/TouchInput.h"
#include "platform/ui/Window.h"
#include "workbench/MainViewController_iPhone.h"
#include "workbench/ViewTags.h"
#include "workbench/paging/BackgroundScrollView.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QString>
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// In a child process, so that the memory the pictures took while being made (heaps of several
// threads) is not counted as the application's.
bool writeBackgroundsInChildProcess(const fs::path& folder, int count)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        fs::create_directories(folder / "thumbnails");
        std::atomic<int> next{0};
        std::vector<std::thread> makers;
        for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i) {
            makers.emplace_back([&] {
                for (int index = next++; index < count; index = next++) {
                    benchsupport::PhotoLikePicture picture(kWidth, kHeight, unsigned(index));
                    // Qualities 90 - 95 spread the files over 150 - 250 KB, as camera pictures vary.
                    writeFile(folder / backgroundName(index), picture.jpeg(90 + index % 6));
                    writeFile(folder / "thumbnails" / backgroundName(index), picture.thumbnailJpeg(200, 300, 60));
                }
            });
        }
        for (auto& maker : makers)
            maker.join();
        _exit(0);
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
    auto megabytes = [](const char* field) {
        return double(benchsupport::statusBytes(field).value_or(0)) / kMegabyte;
    };
    std::printf("peak resident (VmHWM) %.1f MB (goal < 150 MB); at the end VmRSS %.1f MB, RssAnon %.1f MB\n",
                megabytes("VmHWM"), megabytes("VmRSS"), megabytes("RssAnon"));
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

} // namespace

int main(int argc, char** argv)
{
    const int pages = std::clamp(option(argc, argv, "--pages").value_or(kDefaultPages), 2, kDefaultPages);
    const int budgetMegabytes = std::max(1, option(argc, argv, "--budget-mb").value_or(96));
    benchsupport::TemporaryFolder work("pindrel-paging-bench");
    const fs::path bundle = work.join("bundle"), seed = bundle / "iphone_retina";
    fs::create_directories(seed / "decorations");
    if (work.path().empty() || !writeBackgroundsInChildProcess(seed / "backgrounds", pages)) {
        std::fprintf(stderr, "could not write the backgrounds\n");
        return 1;
    }
    const int cpu = benchsupport::pinToOneCore();
    benchsupport::BenchApplication app(bundle.string(), work.join("data"), work.join("pictures"),
                                       std::size_t(budgetMegabytes) * 1024 * 1024);
    if (!writeFramePicture(seed / "frames")) {
        std::fprintf(stderr, "could not write the frame\n");
        return 1;
    }
    linkBuildResources(bundle);
    benchsupport::resetPeakResidentMemory();

    if (!app.launchToMainScreen()) {
        std::fprintf(stderr, "the main screen did not come up\n");
        return 1;
    }
    auto* paging = dynamic_cast<BackgroundScrollView*>(app.mainScreen().view()->viewWithTag(ViewTags::kBackgroundPaging));
    if (!paging || int(app.mainScreen().backgrounds().size()) != pages) {
        std::fprintf(stderr, "the background workbench does not show %d backgrounds\n", pages);
        return 1;
    }
    ui::ScreenRenderer renderer(ui::Screen::mainScreen());
    renderer.renderAll(app.clock().now());

    Frames frames;
    FrameDrawer drawer(renderer, app.clock(), frames);
    ui::Window& window = *ui::Application::shared().windows().front();
    int turned = 0;
    for (int page = 1; page < pages; ++page) {
        dragOnePage(window, app.clock(), drawer, frames, page);
        if (!drawSettle(*paging, renderer, app.clock(), drawer, frames)) {
            std::fprintf(stderr, "the settle after page %d did not end\n", page);
            return 1;
        }
        if (paging->currentPage() != page) {
            std::fprintf(stderr, "the drag to page %d ended on page %d\n", page, paging->currentPage());
            return 1;
        }
        ++turned;
    }
    printFigures(frames, turned, cpu, app, budgetMegabytes);
    return 0;
}
