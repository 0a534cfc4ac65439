// Saving a screen picture as PNG: our writer beside libpng at its fastest lossless setting, with
// zlib level 6 as the size yardstick.
//
// The picture is a 640 x 960 lock screen as the application saves it: a photo (made here, passed
// through a real JPEG encode and decode so it carries a camera picture's texture), a frame with
// soft gradients and alpha drawn over it, a large clock and smaller text (hard edges), and round
// stickers. Rows:
//   ours/<filter>/<level>  PngEncoder with one fixed filter and a libdeflate level
//   image_pngData          Image::pngData(), the production path (its chosen filter and level)
//   libpng/level1/<filter> libpng, zlib level 1, one fixed filter (none or sub)
//   libpng/level6/adaptive libpng's defaults (zlib 6, adaptive filters): the size yardstick
//   qt_writer/default      Qt's PNG writer at its default setting
// Each row gives bytes and size_per_zlib6 (its size over the yardstick's). Run on one core:
//   taskset -c 0 build/<release>/bench/png_bench
#include "bench/support/LibpngYardstick.h"
#include "platform/media/Image.h"
#include "platform/media/ImagePixels.h"
#include "platform/media/PngEncoder.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <benchmark/benchmark.h>
#include <png.h>

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;

std::string encodedByQt(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        std::fprintf(stderr, "Qt could not encode the picture as %s\n", format);
        std::exit(1);
    }
    return bytes.toStdString();
}

// Soft shapes at several sizes plus a little grain, like a photo of a landscape.
QImage photoLike(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> grain(-4, 4);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            const double hills = 0.5 + 0.25 * std::sin(u * 9 + std::sin(v * 5) * 2) + 0.15 * std::sin(u * 31 + v * 17);
            const double sky = v < 0.45 ? 1 - v : 0.3 * hills;
            line[x] = qRgb(std::clamp(int(60 + 120 * hills * (1 - sky)) + grain(random), 0, 255),
                           std::clamp(int(90 + 140 * hills - 40 * sky) + grain(random), 0, 255),
                           std::clamp(int(70 + 170 * sky) + grain(random), 0, 255));
        }
    }
    return image;
}

QImage throughJpeg(const QImage& image)
{
    QImage decoded = QImage::fromData(QByteArray::fromStdString(encodedByQt(image, "JPEG", 88)), "JPEG");
    return decoded.convertToFormat(QImage::Format_RGB32);
}

void drawFrame(QPainter& painter)
{
    const int border = 36;
    QLinearGradient fade(0, 0, border, 0);
    fade.setColorAt(0, QColor(40, 30, 60, 255));
    fade.setColorAt(1, QColor(120, 90, 160, 0));
    painter.fillRect(0, 0, border, kHeight, fade);
    fade.setStart(kWidth, 0);
    fade.setFinalStop(kWidth - border, 0);
    painter.fillRect(kWidth - border, 0, border, kHeight, fade);
    QLinearGradient band(0, 0, 0, 260);
    band.setColorAt(0, QColor(0, 0, 0, 200));
    band.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(0, 0, kWidth, 260, band);
    painter.setPen(QPen(QColor(255, 240, 200, 170), 5));
    painter.drawRoundedRect(QRectF(border / 2.0, border / 2.0, kWidth - border, kHeight - border), 28, 28);
}

void drawStickers(QPainter& painter)
{
    for (int i = 0; i < 4; ++i) {
        const QPointF centre(130 + i * 130, 760 - (i % 2) * 90);
        QRadialGradient glow(centre, 60);
        glow.setColorAt(0, QColor::fromHsv(i * 80, 180, 255, 255));
        glow.setColorAt(0.85, QColor::fromHsv(i * 80, 255, 210, 230));
        glow.setColorAt(1, QColor(0, 0, 0, 0));
        painter.setBrush(glow);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(centre, 60, 60);
    }
}

void drawTexts(QPainter& painter, const QString& family)
{
    painter.setPen(QColor(255, 255, 255));
    painter.setFont(QFont(family, 110));
    painter.drawText(QRect(0, 40, kWidth, 170), Qt::AlignCenter, "10:42");
    painter.setFont(QFont(family, 26));
    painter.drawText(QRect(0, 200, kWidth, 50), Qt::AlignCenter, "Tuesday, March 8");
    painter.setFont(QFont(family, 20));
    painter.setPen(QColor(240, 240, 240, 220));
    painter.drawText(QRect(40, 860, kWidth - 80, 60), Qt::AlignCenter, "slide to unlock");
}

QImage composition()
{
    const int id = QFontDatabase::addApplicationFont(PINDREL_SYSTEM_FONT);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    QImage screen = throughJpeg(photoLike(kWidth, kHeight));
    QPainter painter(&screen);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawFrame(painter);
    drawStickers(painter);
    drawTexts(painter, families.isEmpty() ? QString("DejaVu Sans") : families.first());
    painter.end();
    return screen;
}

const QImage& screenPicture()
{
    static const QImage picture = composition();
    return picture;
}

using benchsupport::libpngData;

std::size_t yardstickSize()
{
    static const std::size_t size = libpngData(screenPicture(), 6, PNG_ALL_FILTERS).size();
    return size;
}

void reportSize(benchmark::State& state, std::size_t bytes)
{
    state.counters["bytes"] = double(bytes);
    state.counters["size_per_zlib6"] = double(bytes) / double(yardstickSize());
}

void checkDecodes(const std::string& png)
{
    auto decoded = media::Image::fromData(png);
    if (!decoded || decoded->pixels().image != screenPicture()) {
        std::fprintf(stderr, "a PNG did not decode back to the picture\n");
        std::exit(1);
    }
}

void Ours(benchmark::State& state)
{
    const media::PngEncoder::Options options{media::PngEncoder::RowFilter(state.range(0)), int(state.range(1))};
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto png = media::PngEncoder::encode(screenPicture(), options);
        bytes = png->size();
        benchmark::DoNotOptimize(png);
    }
    checkDecodes(*media::PngEncoder::encode(screenPicture(), options));
    reportSize(state, bytes);
}

void ImagePngData(benchmark::State& state)
{
    auto pixels = std::make_shared<media::Image::Pixels>();
    pixels->image = screenPicture();
    const media::Image image(pixels, 2);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto png = image.pngData();
        bytes = png->size();
        benchmark::DoNotOptimize(png);
    }
    checkDecodes(*image.pngData());
    reportSize(state, bytes);
}

void LibPng(benchmark::State& state, int level, int filters)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto png = libpngData(screenPicture(), level, filters);
        bytes = png.size();
        benchmark::DoNotOptimize(png);
    }
    checkDecodes(libpngData(screenPicture(), level, filters));
    reportSize(state, bytes);
}

void QtWriter(benchmark::State& state)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto png = encodedByQt(screenPicture(), "PNG", -1);
        bytes = png.size();
        benchmark::DoNotOptimize(png);
    }
    reportSize(state, bytes);
}

void oursArguments(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"filter", "level"});
    for (int filter : {0, 1, 2})
        for (int level : {1, 2, 3, 4, 6})
            bench->Args({filter, level});
}

BENCHMARK(Ours)->Apply(oursArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(ImagePngData)->Name("image_pngData")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibPng, level1/none, 1, PNG_FILTER_NONE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibPng, level1/sub, 1, PNG_FILTER_SUB)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibPng, level1/up, 1, PNG_FILTER_UP)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LibPng, level6/adaptive, 6, PNG_ALL_FILTERS)->Unit(benchmark::kMillisecond);
BENCHMARK(QtWriter)->Name("qt_writer/default")->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // Fonts for the composition's text.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 1)
        std::fprintf(stderr, "note: not pinned to one core; run under taskset -c N\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
