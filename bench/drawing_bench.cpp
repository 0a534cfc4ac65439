// Drawing the screen while a paging scroll view moves, beside its floor.
//
// The scene is a 640 x 960 screen (320 x 480 points at scale 2): a paging scroll view of three
// pages (a background page, a photo, the background again) carrying five stickers (100 x 100
// points with alpha), under a full-screen frame overlay with alpha. Every frame the content offset
// moves by what a drag on this screen gives (whole device pixels) and ScreenRenderer::renderFrame
// draws the frame. The floor is a memcpy of one 640 x 960 x 4 frame, measured in the same loop.
// Two rows: the pictures shown by ui::ImageView, and by a bare view calling
// GraphicsContext::drawImage that says when its picture is opaque. A third row scrolls a plain
// table of 200 subtitle rows (titles, details, check marks) under a black bar, so that each frame
// also brings in rows, reuses their cells and lays out new text. The process pins itself to one
// core (Qt would spread smooth scaling over threads):
//   [PINDREL_BENCH_CPU=n] build/render-release/bench/drawing_bench [--benchmark_filter=...]
#include "platform/base/Bundle.h"
#include "platform/media/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/tables/TableViewCell.h"
#include "platform/ui/tables/TableViewDataSource.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRadialGradient>
#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 960;
constexpr float kScale = 2;
constexpr int kPages = 3;
// A steady drag: 12.5 points a frame, 750 points a second at 60 frames a second.
constexpr float kDragStep = 12.5f;

std::string encoded(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes.toStdString();
}

// Real pictures go through a real encode and decode, so the drawn pixels are in the formats the
// application draws (RGB32 for photos, premultiplied ARGB32 for art with alpha).
media::Image decoded(const QImage& image, const char* format)
{
    auto picture = media::Image::fromData(encoded(image, format, 85), kScale);
    if (!picture) {
        std::fprintf(stderr, "could not decode a generated %s picture\n", format);
        std::exit(1);
    }
    return *picture;
}

QImage photoLike(int width, int height, unsigned seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(std::clamp(x * 255 / width + noise(random), 0, 255),
                           std::clamp(y * 255 / height + noise(random), 0, 255), int(seed * 53 % 255));
    }
    return image;
}

// A decorative border, opaque at the edge and fading inwards, with a clear middle.
QImage frameOverlay()
{
    QImage image(kScreenWidth, kScreenHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const int border = 48;
    QLinearGradient fade(0, 0, border, 0);
    fade.setColorAt(0, QColor(120, 60, 20, 255));
    fade.setColorAt(1, QColor(200, 150, 90, 0));
    painter.fillRect(0, 0, border, kScreenHeight, fade);
    fade.setStart(kScreenWidth, 0);
    fade.setFinalStop(kScreenWidth - border, 0);
    painter.fillRect(kScreenWidth - border, 0, border, kScreenHeight, fade);
    QLinearGradient fadeDown(0, 0, 0, border);
    fadeDown.setColorAt(0, QColor(120, 60, 20, 255));
    fadeDown.setColorAt(1, QColor(200, 150, 90, 0));
    painter.fillRect(0, 0, kScreenWidth, border, fadeDown);
    fadeDown.setStart(0, kScreenHeight);
    fadeDown.setFinalStop(0, kScreenHeight - border);
    painter.fillRect(0, kScreenHeight - border, kScreenWidth, border, fadeDown);
    painter.setPen(QPen(QColor(255, 240, 200, 160), 6));
    painter.drawRoundedRect(QRectF(border / 2.0, border / 2.0, kScreenWidth - border, kScreenHeight - border), 30, 30);
    return image;
}

// A round sticker with a soft edge.
QImage sticker(unsigned seed)
{
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(100, 100, 100);
    glow.setColorAt(0, QColor::fromHsv(int(seed * 67 % 360), 200, 255, 255));
    glow.setColorAt(0.8, QColor::fromHsv(int(seed * 67 % 360), 255, 200, 230));
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    painter.setBrush(glow);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(0, 0, 200, 200);
    return image;
}

// The way pictures reach the screen: the toolkit's image view, or a bare view drawing its picture
// with GraphicsContext::drawImage and saying when it is opaque (what an image view could do).
enum class PictureDrawing { ImageView, DrawImage };

class DrawImageView : public ui::View {
public:
    explicit DrawImageView(media::Image picture)
        : View({{0, 0}, {picture.width(), picture.height()}}), picture_(std::move(picture))
    {
    }
    void draw(ui::GraphicsContext& context) override { context.drawImage(picture_, presentation().bounds); }
    bool coversOpaquely(ui::Rect rect) const override
    {
        constexpr float kTolerance = 1e-3f;
        ui::Rect bounds = presentation().bounds;
        return !picture_.hasAlpha() && rect.minX() >= bounds.minX() - kTolerance
            && rect.minY() >= bounds.minY() - kTolerance && rect.maxX() <= bounds.maxX() + kTolerance
            && rect.maxY() <= bounds.maxY() + kTolerance;
    }

private:
    media::Image picture_;
};

std::shared_ptr<ui::View> pictureView(PictureDrawing drawing, const media::Image& picture, ui::Point origin)
{
    std::shared_ptr<ui::View> view;
    if (drawing == PictureDrawing::ImageView)
        view = std::make_shared<ui::ImageView>(picture);
    else
        view = std::make_shared<DrawImageView>(picture);
    view->setFrame({origin, view->frame().size});
    return view;
}

// The screen as the application shows it while the user pages through designs.
struct Scene {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ScrollView> pages;
    std::unique_ptr<ui::ScreenRenderer> renderer;
};

Scene buildScene(PictureDrawing drawing)
{
    ui::Screen screen = ui::Screen::doubleDensityPhone();
    ui::Screen::setMainScreen(screen);
    ui::Application::shared().reset();
    Scene scene;
    scene.window = std::make_shared<ui::Window>(screen.bounds());
    scene.window->makeKeyAndVisible();

    const media::Image background = decoded(photoLike(kScreenWidth, kScreenHeight, 1), "JPEG");
    const media::Image photo = decoded(photoLike(kScreenWidth, kScreenHeight, 2), "JPEG");
    const media::Image overlay = decoded(frameOverlay(), "PNG");

    scene.pages = std::make_shared<ui::ScrollView>(screen.bounds());
    scene.pages->setPagingEnabled(true);
    scene.pages->setContentSize({screen.bounds().width() * kPages, screen.bounds().height()});
    const media::Image* pagePictures[kPages] = {&background, &photo, &background};
    for (int page = 0; page < kPages; ++page) {
        auto view = pictureView(drawing, *pagePictures[page], {float(page) * screen.bounds().width(), 0});
        // An image view knows its opaque photo covers it; the plain drawing view is told.
        if (drawing == PictureDrawing::DrawImage)
            view->setOpaque(true);
        scene.pages->addSubview(view);
    }
    const ui::Point stickerPlaces[] = {{30, 60}, {190, 300}, {350, 40}, {470, 260}, {520, 380}};
    unsigned seed = 10;
    for (auto place : stickerPlaces)
        scene.pages->addSubview(pictureView(drawing, decoded(sticker(seed++), "PNG"), place));
    scene.window->addSubview(scene.pages);
    scene.window->addSubview(pictureView(drawing, overlay, {0, 0}));

    scene.renderer = std::make_unique<ui::ScreenRenderer>(screen);
    scene.renderer->renderAll(0);
    return scene;
}

// Back and forth over the pages, as a long drag would go.
class Drag {
public:
    explicit Drag(float maximum) : maximum_(maximum) {}
    float next()
    {
        offset_ += direction_ * kDragStep;
        if (offset_ >= maximum_ || offset_ <= 0) {
            offset_ = std::clamp(offset_, 0.0f, maximum_);
            direction_ = -direction_;
        }
        return offset_;
    }

private:
    float maximum_;
    float offset_ = 0;
    float direction_ = 1;
};

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    auto index = std::size_t(std::ceil(fraction * double(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

void ScrollFrame(benchmark::State& state, PictureDrawing drawing)
{
    Scene scene = buildScene(drawing);
    Drag drag(scene.pages->contentSize().width - scene.pages->bounds().width());
    std::vector<unsigned char> source(std::size_t(kScreenWidth) * kScreenHeight * 4, 7), target(source.size());
    std::vector<double> ours, floor;
    double now = 0;
    for (auto _ : state) {
        scene.pages->setContentOffset({drag.next(), 0});
        now += 1.0 / 60;
        auto start = std::chrono::steady_clock::now();
        auto drawn = scene.renderer->renderFrame(now);
        ours.push_back(millisecondsSince(start));
        benchmark::DoNotOptimize(drawn);

        start = std::chrono::steady_clock::now();
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::ClobberMemory();
        floor.push_back(millisecondsSince(start));
        source[floor.size() % source.size()] ^= 1; // a different frame each time
    }
    state.counters["ours_median_ms"] = percentile(ours, 0.5);
    state.counters["ours_p99_ms"] = percentile(ours, 0.99);
    state.counters["floor_median_ms"] = percentile(floor, 0.5);
    state.counters["floor_p99_ms"] = percentile(floor, 0.99);
    state.counters["p99_per_floor"] = percentile(ours, 0.99) / percentile(floor, 0.5);
    ui::Application::shared().reset();
}

// Rows of a download list: a title, a detail line and a check mark, each text different.
class ListSource : public ui::TableViewDataSource {
public:
    static constexpr int kRows = 200;
    int numberOfRowsInSection(ui::TableView&, int) override { return kRows; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& at) override
    {
        auto cell = table.dequeueReusableCellWithIdentifier("Cell");
        if (!cell)
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, "Cell");
        cell->textLabel()->setText("Package " + std::to_string(at.row + 1));
        cell->textLabel()->setFont(ui::Font::boldSystemFontOfSize(15));
        cell->detailTextLabel()->setText("Backgrounds for every season (" + std::to_string(at.row % 9 + 1) + ".4 MB)");
        cell->setAccessoryType(ui::TableViewCellAccessoryType::Checkmark);
        return cell;
    }
};

void TableScrollFrame(benchmark::State& state)
{
    base::Bundle::mainBundle().setResourcePath(PINDREL_BUNDLE_DIR);
    ui::Screen screen = ui::Screen::doubleDensityPhone();
    ui::Screen::setMainScreen(screen);
    ui::Application::shared().reset();
    auto window = std::make_shared<ui::Window>(screen.bounds());
    window->makeKeyAndVisible();
    ListSource source;
    auto table = std::make_shared<ui::TableView>(ui::Rect{{0, 64}, {320, 416}}, ui::TableViewStyle::Plain);
    table->setDataSource(&source);
    window->addSubview(table);
    ui::ScreenRenderer renderer(screen);
    renderer.renderAll(0);
    Drag drag(table->contentSize().height - table->bounds().height());
    std::vector<unsigned char> frameBytes(std::size_t(kScreenWidth) * kScreenHeight * 4, 7), target(frameBytes.size());
    std::vector<double> ours, floor;
    double now = 0;
    for (auto _ : state) {
        table->setContentOffset({0, drag.next()});
        now += 1.0 / 60;
        auto start = std::chrono::steady_clock::now();
        auto drawn = renderer.renderFrame(now);
        ours.push_back(millisecondsSince(start));
        benchmark::DoNotOptimize(drawn);

        start = std::chrono::steady_clock::now();
        std::memcpy(target.data(), frameBytes.data(), frameBytes.size());
        benchmark::ClobberMemory();
        floor.push_back(millisecondsSince(start));
        frameBytes[floor.size() % frameBytes.size()] ^= 1;
    }
    state.counters["ours_median_ms"] = percentile(ours, 0.5);
    state.counters["ours_p99_ms"] = percentile(ours, 0.99);
    state.counters["floor_median_ms"] = percentile(floor, 0.5);
    state.counters["p99_per_floor"] = percentile(ours, 0.99) / percentile(floor, 0.5);
    table->setDataSource(nullptr);
    ui::Application::shared().reset();
}

BENCHMARK_CAPTURE(ScrollFrame, image_views, PictureDrawing::ImageView)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2000);
BENCHMARK_CAPTURE(ScrollFrame, draw_image, PictureDrawing::DrawImage)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2000);
BENCHMARK(TableScrollFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2000);

// One core for the whole run: the one asked for, else the one the process starts on.
void pinToOneCore()
{
    int cpu = sched_getcpu();
    if (const char* asked = std::getenv("PINDREL_BENCH_CPU"))
        cpu = std::atoi(asked);
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    if (sched_setaffinity(0, sizeof(set), &set) != 0)
        std::perror("sched_setaffinity");
}

} // namespace

int main(int argc, char** argv)
{
    pinToOneCore();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
