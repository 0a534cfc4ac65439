// Saving the composition in the real application, split into its parts, beside PNG yardsticks on
// the same pixels.
//
// The application runs in-process on iphone-retina over the build's own bundle (the starter
// content seeds a fresh data folder); a person opens the photo workbench and picks a 2048 x 1536
// photo-like JPEG into the frame's window, so the screen is the 640 x 960 composition a user saves.
// Rows:
//   save/whole                     MainViewController_iPhone::save(): render, PNG, durable write,
//                                  and the confirmation alert (dismissed, and the file removed,
//                                  outside the timing)
//   save/render                    CommonUtils::getScreenshot() with the bars hidden as save() hides them
//   save/encode_and_write          media::PhotoAlbum::writeImageToSavedPhotosAlbum() of that picture
//   save/encode                    Image::pngData() alone (our PngEncoder, into memory)
//   file/write_fsync, write_only   the same bytes written the album's way (a new file, fsync,
//                                  rename into place) and without the fsync
//   libpng/zlib6_adaptive          libpng's defaults (zlib 6, adaptive filters): the size yardstick
//   libpng/level1/<filter>         libpng at zlib level 1 with one fixed filter (its fastest
//                                  lossless settings)
//   pinch/frame                    two fingers zooming the photo in and out (a pinch each way a
//                                  round, a move a frame of 1/60 s): ui::ScreenRenderer::renderFrame
//                                  of every frame while the fingers move, its median and 99th
//                                  percentile beside a memcpy of one frame (the floor); after_* are
//                                  the frames from the lift until nothing moves (the photo drawn
//                                  exactly at its new size)
// Each encoding row reports bytes and size_per_zlib6. The process pins itself to one core:
//   [PINDREL_BENCH_CPU=n] build/<release>/bench/save_bench [--benchmark_filter=...]
#include "bench/support/BenchApplication.h"
#include "bench/support/BenchFigures.h"
#include "bench/support/PhotoLikePicture.h"
#include "bench/support/TemporaryFolder.h"
#include "common/CommonUtils.h"
#include "platform/base/Bundle.h"
#include "platform/host/headless/ViewFinder.h"
#include "bench/support/LibpngYardstick.h"
#include "platform/media/Image.h"
#include "platform/media/ImagePixels.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/media/PhotoPickerAnswers.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/TouchInput.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/base/RunLoop.h"
#include "platform/base/VirtualClock.h"
#include "workbench/MainViewController_iPhone.h"
#include "workbench/ViewTags.h"
#include "workbench/photo/PhotoScrollView.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <png.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The application with the composition on screen, made once for every row.
struct Composition {
    benchsupport::TemporaryFolder work{"pindrel-save-bench"};
    std::unique_ptr<benchsupport::BenchApplication> app;
    std::optional<media::Image> picture; // as save() renders it
    std::optional<std::size_t> yardstickBytes;
};

Composition& composition()
{
    static Composition shared;
    return shared;
}

bool pickPhoto(benchsupport::BenchApplication& app, const std::string& path)
{
    auto& person = app.person();
    // The toolbar's photo button, as the scenarios tap it.
    person.tap({160, 452});
    ui::View* picker = host::ViewFinder::findVisibleWithTag(ViewTags::kPickerButton);
    if (!picker || app.mainScreen().currentWorkbenViewTag() != ViewTags::kPhotoView)
        return false;
    media::PhotoPickerAnswers::enqueue({false, path});
    person.tapView(*picker);
    person.wait(1.5);
    auto photo = app.mainScreen().photoView();
    return photo && photo->hasPhoto() && !app.mainScreen().modalViewController();
}

// What save() hides while it renders, hidden or shown again.
void hideBarsAsSaving(benchsupport::BenchApplication& app, bool hidden)
{
    if (auto* navigation = app.mainScreen().navigationController())
        navigation->setNavigationBarHidden(hidden, false);
    if (auto* toolbar = app.mainScreen().view()->viewWithTag(ViewTags::kToolbar))
        toolbar->setHidden(hidden);
}

bool setUp()
{
    Composition& c = composition();
    if (c.work.path().empty())
        return false;
    c.app = std::make_unique<benchsupport::BenchApplication>(PINDREL_BUNDLE_DIR, c.work.join("data"),
                                                             c.work.join("pictures"));
    if (!c.app->launchToMainScreen())
        return false;
    const std::string photo = c.work.join("photo.jpg");
    std::ofstream(photo, std::ios::binary) << benchsupport::PhotoLikePicture(2048, 1536, 7).jpeg(90);
    if (!pickPhoto(*c.app, photo))
        return false;
    hideBarsAsSaving(*c.app, true);
    c.picture = CommonUtils::getScreenshot();
    hideBarsAsSaving(*c.app, false);
    return c.picture->pixelWidth() == 640 && c.picture->pixelHeight() == 960;
}

void removeAlbumFiles()
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(media::PhotoAlbum::albumDirectory(), error))
        fs::remove(entry.path(), error);
}

bool dismissAlert(benchsupport::BenchApplication& app)
{
    ui::View* ok = host::ViewFinder::findVisibleShowingText(base::Bundle::mainBundle().localizedString("ok"));
    if (!ok)
        return false;
    app.person().tapView(*ok);
    app.person().wait(1);
    return true;
}

std::size_t albumBytes()
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(media::PhotoAlbum::albumDirectory(), error)) {
        if (entry.path().extension() == ".png")
            return std::size_t(entry.file_size(error));
    }
    return 0;
}

using benchsupport::libpngData;

const QImage& screenPixels()
{
    return composition().picture->pixels().image;
}

void reportSize(benchmark::State& state, std::size_t bytes)
{
    Composition& c = composition();
    if (!c.yardstickBytes)
        c.yardstickBytes = libpngData(screenPixels(), 6, PNG_ALL_FILTERS).size();
    state.counters["bytes"] = double(bytes);
    state.counters["size_per_zlib6"] = double(bytes) / double(*c.yardstickBytes);
}

// Each iteration's own time, for the spread of single saves beside the benchmark's mean.
class IterationTimes {
public:
    void start() { start_ = std::chrono::steady_clock::now(); }
    void stop() { times_.push_back(benchsupport::millisecondsSince(start_)); }
    void report(benchmark::State& state) const
    {
        state.counters["median_ms"] = benchsupport::percentile(times_, 0.5);
        state.counters["p90_ms"] = benchsupport::percentile(times_, 0.9);
        state.counters["max_ms"] = benchsupport::percentile(times_, 1);
    }

private:
    std::chrono::steady_clock::time_point start_;
    std::vector<double> times_;
};

void SaveWhole(benchmark::State& state)
{
    Composition& c = composition();
    std::size_t bytes = 0;
    IterationTimes times;
    for (auto _ : state) {
        times.start();
        c.app->mainScreen().save();
        times.stop();
        state.PauseTiming();
        bytes = albumBytes();
        if (!dismissAlert(*c.app) || bytes == 0) {
            state.SkipWithError("save() showed no confirmation or wrote no file");
            break;
        }
        removeAlbumFiles();
        state.ResumeTiming();
    }
    reportSize(state, bytes);
    times.report(state);
}

void SaveRender(benchmark::State& state)
{
    Composition& c = composition();
    hideBarsAsSaving(*c.app, true);
    IterationTimes times;
    for (auto _ : state) {
        times.start();
        auto picture = CommonUtils::getScreenshot();
        times.stop();
        benchmark::DoNotOptimize(picture);
    }
    hideBarsAsSaving(*c.app, false);
    times.report(state);
}

void SaveEncodeAndWrite(benchmark::State& state)
{
    std::size_t bytes = 0;
    IterationTimes times;
    for (auto _ : state) {
        times.start();
        auto result = media::PhotoAlbum::writeImageToSavedPhotosAlbum(*composition().picture);
        times.stop();
        state.PauseTiming();
        bytes = albumBytes();
        if (!result.saved) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        removeAlbumFiles();
        state.ResumeTiming();
    }
    reportSize(state, bytes);
    times.report(state);
}

void SaveEncode(benchmark::State& state)
{
    std::size_t bytes = 0;
    IterationTimes times;
    for (auto _ : state) {
        times.start();
        auto png = composition().picture->pngData();
        times.stop();
        bytes = png ? png->size() : 0;
        benchmark::DoNotOptimize(png);
    }
    reportSize(state, bytes);
    times.report(state);
}

// The album's way of writing: a new file beside the final one, all of it, fsync, close, rename.
void FileWrite(benchmark::State& state, bool durable)
{
    const std::string bytes = *composition().picture->pngData();
    const std::string folder = composition().work.join("writes");
    fs::create_directories(folder);
    const std::string temporary = folder + "/.saving.tmp", final = folder + "/saved.png";
    for (auto _ : state) {
        const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        bool written = descriptor >= 0 && ::write(descriptor, bytes.data(), bytes.size()) == ssize_t(bytes.size());
        if (written && durable)
            written = ::fsync(descriptor) == 0;
        if (descriptor >= 0)
            ::close(descriptor);
        if (!written || ::rename(temporary.c_str(), final.c_str()) != 0) {
            state.SkipWithError("the file could not be written");
            break;
        }
        state.PauseTiming();
        ::unlink(final.c_str());
        state.ResumeTiming();
    }
}

void LibPng(benchmark::State& state, int level, int filters)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto png = libpngData(screenPixels(), level, filters);
        bytes = png.size();
        benchmark::DoNotOptimize(png);
    }
    reportSize(state, bytes);
}

// A memcpy of one 640 x 960 x 4 frame, a different frame each time: the floor of a frame.
class FrameCopy {
public:
    double milliseconds()
    {
        auto start = std::chrono::steady_clock::now();
        std::memcpy(target_.data(), source_.data(), source_.size());
        benchmark::ClobberMemory();
        const double ms = benchsupport::millisecondsSince(start);
        source_[++copies_ % source_.size()] ^= 1;
        return ms;
    }

private:
    std::vector<unsigned char> source_ = std::vector<unsigned char>(std::size_t(640) * 960 * 4, 7);
    std::vector<unsigned char> target_ = std::vector<unsigned char>(source_.size());
    std::size_t copies_ = 0;
};

// Two fingers on the photo from one span to another, a move a frame, then the frames of whatever
// follows until nothing moves: each frame timed, and the floor beside it.
class PinchFrames {
public:
    static constexpr int kMovesAPinch = 18; // 0.3 s
    static constexpr int kMostSettleFrames = 120;

    PinchFrames(benchsupport::BenchApplication& app, ui::Point centre)
        : app_(app), centre_(centre), window_(*ui::Application::shared().windows().front()),
          renderer_(ui::Screen::mainScreen())
    {
        renderer_.renderAll(app_.clock().now());
    }

    void pinch(float fromSpan, float toSpan)
    {
        const double now = app_.clock().now();
        window_.sendTouches({{1, ui::TouchPhase::Began, at(fromSpan, -1)}, {2, ui::TouchPhase::Began, at(fromSpan, 1)}},
                            now);
        for (int step = 1; step <= kMovesAPinch; ++step) {
            nextFrame();
            const float span = fromSpan + (toSpan - fromSpan) * float(step) / kMovesAPinch;
            window_.sendTouches({{1, ui::TouchPhase::Moved, at(span, -1)}, {2, ui::TouchPhase::Moved, at(span, 1)}},
                                app_.clock().now());
            draw(frameMs_);
        }
        window_.sendTouches({{1, ui::TouchPhase::Ended, at(toSpan, -1)}, {2, ui::TouchPhase::Ended, at(toSpan, 1)}},
                            app_.clock().now());
        for (int frame = 0; frame < kMostSettleFrames && renderer_.wantsAnotherFrame(); ++frame) {
            nextFrame();
            draw(afterMs_);
        }
    }

    // While the fingers move.
    const std::vector<double>& frameMs() const { return frameMs_; }
    // After they lift, until nothing moves: the exact drawing of the photo at its new size.
    const std::vector<double>& afterMs() const { return afterMs_; }
    const std::vector<double>& floorMs() const { return floorMs_; }

private:
    ui::Point at(float span, float side) const { return {centre_.x + side * span / 2, centre_.y}; }
    void nextFrame() { base::RunLoop::main().advance(app_.clock(), 1.0 / 60); }

    void draw(std::vector<double>& into)
    {
        auto start = std::chrono::steady_clock::now();
        auto drawn = renderer_.renderFrame(app_.clock().now());
        const double ms = benchsupport::millisecondsSince(start);
        if (drawn.isEmpty())
            return;
        into.push_back(ms);
        floorMs_.push_back(floor_.milliseconds());

    }

    benchsupport::BenchApplication& app_;
    ui::Point centre_;
    ui::Window& window_;
    ui::ScreenRenderer renderer_;
    FrameCopy floor_;
    std::vector<double> frameMs_, afterMs_, floorMs_;
};

void PinchFrame(benchmark::State& state)
{
    Composition& c = composition();
    auto photo = c.app->mainScreen().photoView();
    const ui::Rect frame = photo->convertRectTo(photo->bounds(), nullptr);
    PinchFrames frames(*c.app, {frame.midX(), frame.midY()});
    const float zoomBefore = photo->zoomScale();
    float zoomedTo = zoomBefore;
    for (auto _ : state) {
        frames.pinch(60, 180);
        zoomedTo = std::max(zoomedTo, photo->zoomScale());
        frames.pinch(180, 60);
    }
    if (!(zoomedTo > zoomBefore * 1.5f)) {
        state.SkipWithError("the pinch did not zoom the photo");
        return;
    }
    using benchsupport::percentile;
    state.counters["frames"] = double(frames.frameMs().size());
    state.counters["ours_median_ms"] = percentile(frames.frameMs(), 0.5);
    state.counters["ours_p99_ms"] = percentile(frames.frameMs(), 0.99);
    state.counters["floor_median_ms"] = percentile(frames.floorMs(), 0.5);
    state.counters["p99_per_floor"] = percentile(frames.frameMs(), 0.99) / percentile(frames.floorMs(), 0.5);
    state.counters["after_frames"] = double(frames.afterMs().size());
    state.counters["after_median_ms"] = percentile(frames.afterMs(), 0.5);
    state.counters["after_max_ms"] = percentile(frames.afterMs(), 1);
}

BENCHMARK(SaveWhole)->Name("save/whole")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);
BENCHMARK(SaveRender)->Name("save/render")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(100);
BENCHMARK(SaveEncodeAndWrite)->Name("save/encode_and_write")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);
BENCHMARK(SaveEncode)->Name("save/encode")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);
BENCHMARK_CAPTURE(FileWrite, write_fsync, true)->Name("file/write_fsync")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(FileWrite, write_only, false)->Name("file/write_only")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LibPng, zlib6_adaptive, 6, PNG_ALL_FILTERS)->Name("libpng/zlib6_adaptive")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibPng, level1_none, 1, PNG_FILTER_NONE)->Name("libpng/level1/none")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibPng, level1_sub, 1, PNG_FILTER_SUB)->Name("libpng/level1/sub")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibPng, level1_up, 1, PNG_FILTER_UP)->Name("libpng/level1/up")->Unit(benchmark::kMillisecond);
// Last: the pinches leave the photo where they found it, but not exactly.
BENCHMARK(PinchFrame)->Name("pinch/frame")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

} // namespace

int main(int argc, char** argv)
{
    const int cpu = benchsupport::pinToOneCore();
    benchmark::Initialize(&argc, argv);
    if (!setUp()) {
        std::fprintf(stderr, "the composition could not be set up\n");
        return 1;
    }
    benchmark::AddCustomContext("pinned_cpu", std::to_string(cpu));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    composition().app.reset();
    return 0;
}
