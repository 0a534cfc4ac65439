// A camera photo picked from the library and decoded at the size the workbench shows it.
//
// The photo is 48 megapixels, 8000 x 6000 stored with EXIF orientation 6 (upright 6000 x 8000),
// written here as a baseline JPEG of a camera picture's texture. Rows:
//   picked_photo/at_1152x1536  PickedPhoto::imageAtPixelSize (file read, DCT-scaled decode,
//                              area filter, rotation)
//   picked_photo/whole         PickedPhoto::image(), for comparison
//   floor/turbojpeg_quarter    the bare decode at the DCT scaling ours uses (tjDecompress2 at
//                              1/4, 2000 x 1500, from bytes in memory: no filter, no rotation)
// Each row gives peak_rss_MB: the highest resident memory during one decode above what the
// process held before it (the kernel's high-water mark, reset before each decode). Large blocks
// are kept out of the allocator's reuse (a fixed mmap threshold), so every decode's big buffers
// show again. Run on one core:  taskset -c 0 build/<release>/bench/picked_photo_bench
#include "platform/media/PickedPhoto.h"

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <malloc.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kStoredWidth = 8000;
constexpr int kStoredHeight = 6000;

// Smooth light and dark areas with grain, in RGB.
std::vector<unsigned char> cameraTexture(int width, int height)
{
    std::vector<unsigned char> pixels(std::size_t(width) * height * 3);
    std::minstd_rand random(11);
    for (int y = 0; y < height; ++y) {
        unsigned char* row = pixels.data() + std::size_t(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            const int grain = int(random() % 9) - 4;
            const int base = ((x / 97 + y / 89) % 7) * 20 + (x * 60 / width) + (y * 50 / height);
            row[x * 3] = static_cast<unsigned char>(std::clamp(base + grain, 0, 255));
            row[x * 3 + 1] = static_cast<unsigned char>(std::clamp(base / 2 + 60 + grain, 0, 255));
            row[x * 3 + 2] = static_cast<unsigned char>(std::clamp(200 - base / 2 + grain, 0, 255));
        }
    }
    return pixels;
}

// An APP1 segment with only the orientation tag (6: the stored picture turned a quarter clockwise).
std::string orientationSegment()
{
    const unsigned char tiff[] = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0};
    std::string payload = std::string("Exif\0\0", 6) + std::string(reinterpret_cast<const char*>(tiff), sizeof tiff);
    const std::size_t length = payload.size() + 2;
    return std::string("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + payload;
}

std::string cameraJpeg()
{
    const auto pixels = cameraTexture(kStoredWidth, kStoredHeight);
    tjhandle encoder = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    if (tjCompress2(encoder, pixels.data(), kStoredWidth, 0, kStoredHeight, TJPF_RGB, &jpeg, &size, TJSAMP_420, 90, 0) != 0) {
        std::fprintf(stderr, "could not make the JPEG: %s\n", tjGetErrorStr2(encoder));
        std::exit(1);
    }
    std::string bytes(reinterpret_cast<const char*>(jpeg), size);
    tjFree(jpeg);
    tjDestroy(encoder);
    return bytes.substr(0, 2) + orientationSegment() + bytes.substr(2);
}

const std::string& photoPath()
{
    static const std::string path = [] {
        auto file = std::filesystem::temp_directory_path() / ("picked-photo-bench-" + std::to_string(getpid()) + ".jpg");
        std::ofstream(file, std::ios::binary) << cameraJpeg();
        return file.string();
    }();
    return path;
}

long statusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    }
    return 0;
}

// Writing 5 to clear_refs sets the high-water mark back to what is resident now.
void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

template <typename Decode>
void measure(benchmark::State& state, Decode decode)
{
    const auto photo = media::PickedPhoto::fromFile(photoPath());
    if (!photo) {
        state.SkipWithError("the photo did not read");
        return;
    }
    double peakMegabytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const long before = statusKilobytes("VmRSS");
        resetPeakMemory();
        state.ResumeTiming();
        auto image = decode(*photo);
        state.PauseTiming();
        if (!image) {
            state.SkipWithError("the photo did not decode");
            return;
        }
        peakMegabytes = std::max(peakMegabytes, double(statusKilobytes("VmHWM") - before) / 1024);
        image.reset();
        state.ResumeTiming();
    }
    state.counters["peak_rss_MB"] = peakMegabytes;
    state.counters["file_MB"] = double(std::filesystem::file_size(photoPath())) / (1024 * 1024);
}

void AtWorkbenchSize(benchmark::State& state)
{
    measure(state, [](const media::PickedPhoto& photo) { return photo.imageAtPixelSize({1152, 1536}); });
}

void Whole(benchmark::State& state)
{
    measure(state, [](const media::PickedPhoto& photo) { return photo.image(); });
}

void TurboJpegQuarter(benchmark::State& state)
{
    std::ifstream file(photoPath(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const int width = kStoredWidth / 4, height = kStoredHeight / 4;
    std::vector<unsigned char> pixels(std::size_t(width) * height * 4);
    tjhandle decoder = tjInitDecompress();
    for (auto _ : state) {
        if (tjDecompress2(decoder, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), pixels.data(),
                          width, 0, height, TJPF_BGRX, 0) != 0) {
            state.SkipWithError("turbojpeg could not decode");
            break;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    tjDestroy(decoder);
}

BENCHMARK(AtWorkbenchSize)->Name("picked_photo/at_1152x1536")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(Whole)->Name("picked_photo/whole")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TurboJpegQuarter)->Name("floor/turbojpeg_quarter")->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    constexpr int kLargeBlockBytes = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kLargeBlockBytes);
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 1)
        std::fprintf(stderr, "note: not pinned to one core; run under taskset -c N\n");
    benchmark::Initialize(&argc, argv);
    photoPath();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(photoPath());
    return 0;
}
