// Decoding the two pictures every launch shows: a 640 x 960 JPEG background (photo-like texture)
// and a 640 x 960 PNG frame with alpha (a soft border over a transparent middle, about 15 KB).
// Rows:
//   image_fromData/<picture>   Image::fromData, the production path
//   qt_reader/<picture>        Qt's image reader with the conversions Image applied before: the
//                              yardstick of the old path
// The plugin loading of Qt's reader is paid once, before the timings. Run on one core:
//   taskset -c 0 build/<release>/bench/decode_bench
#include "bench/support/PhotoLikePicture.h"
#include "platform/media/Image.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>

#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;

std::string pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "png")) {
        std::fprintf(stderr, "Qt could not encode the frame\n");
        std::exit(1);
    }
    return bytes.toStdString();
}

// A border 40 pixels wide with a vertical gradient and a soft inner edge, the middle transparent.
std::string framePng()
{
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, kHeight);
    gradient.setColorAt(0, QColor(200, 170, 90));
    gradient.setColorAt(1, QColor(120, 80, 40));
    QPainterPath border;
    border.addRect(0, 0, kWidth, kHeight);
    QPainterPath window;
    window.addRoundedRect(40, 40, kWidth - 80, kHeight - 80, 30, 30);
    painter.fillPath(border.subtracted(window), gradient);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 6));
    painter.drawPath(window);
    painter.end();
    return pngOf(frame);
}

const std::string& backgroundJpeg()
{
    static const std::string bytes = benchsupport::PhotoLikePicture(kWidth, kHeight, 7).jpeg(85);
    return bytes;
}

const std::string& frame()
{
    static const std::string bytes = framePng();
    return bytes;
}

// What Image::fromData did through Qt alone: read by content, upright, in a fast format.
QImage decodedByQt(const std::string& bytes)
{
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return image;
}

void decodeWithImage(benchmark::State& state, const std::string& bytes)
{
    for (auto _ : state) {
        auto image = media::Image::fromData(bytes);
        if (!image) {
            state.SkipWithError("not decoded");
            return;
        }
        benchmark::DoNotOptimize(image);
    }
    state.counters["file_kb"] = static_cast<double>(bytes.size()) / 1024;
}

void decodeWithQt(benchmark::State& state, const std::string& bytes)
{
    for (auto _ : state) {
        QImage image = decodedByQt(bytes);
        if (image.isNull()) {
            state.SkipWithError("not decoded");
            return;
        }
        benchmark::DoNotOptimize(image);
    }
}

void imageJpegBackground(benchmark::State& state) { decodeWithImage(state, backgroundJpeg()); }
void imagePngFrame(benchmark::State& state) { decodeWithImage(state, frame()); }
void qtJpegBackground(benchmark::State& state) { decodeWithQt(state, backgroundJpeg()); }
void qtPngFrame(benchmark::State& state) { decodeWithQt(state, frame()); }

BENCHMARK(imageJpegBackground)->Name("image_fromData/jpeg_background")->Unit(benchmark::kMillisecond);
BENCHMARK(imagePngFrame)->Name("image_fromData/png_frame")->Unit(benchmark::kMillisecond);
BENCHMARK(qtJpegBackground)->Name("qt_reader/jpeg_background")->Unit(benchmark::kMillisecond);
BENCHMARK(qtPngFrame)->Name("qt_reader/png_frame")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 1)
        std::fprintf(stderr, "note: not pinned to one core; run under taskset -c N\n");
    // Made before the timings, and Qt's plugins loaded once, so no row pays for them.
    backgroundJpeg();
    frame();
    decodedByQt(frame());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
