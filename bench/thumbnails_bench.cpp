// Thumbnails: our shrink-on-load path side by side with libvips and with the bare JPEG decode.
//
// One row per picture, timing in turn: ours (read the file, Image::thumbnailFromData, encode),
// libvips (vips_thumbnail on the same file plus encoding into a memory buffer in the same format
// and at the same JPEG quality / zlib level, so both include the encode), and for JPEG the floor
// (tjDecompress2 at the DCT scaling factor ours uses: no resize, no encode). Run pinned to one
// core for comparable figures:  taskset -c 2 build/release/bench/thumbnails_bench
//
// Each row also gives the heap one thumbnail needs at its peak (peak_extra_KB): every
// malloc of the process is counted here, so libjpeg's, Qt's and our own allocations all show.
#include "platform/media/Image.h"

#include <benchmark/benchmark.h>
#include <turbojpeg.h>
#include <vips/vips.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// glibc's allocator under its own names, so the replacements below can count and forward.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace {

// Bytes in use while counting (net of frees), and the highest that figure reached. Only counted
// while a measurement runs, so the timings elsewhere pay for one predictable branch.
std::atomic<bool> countingHeap{false};
std::atomic<std::int64_t> heapInUse{0};
std::atomic<std::int64_t> heapPeak{0};

void countAllocated(void* block)
{
    if (!block || !countingHeap.load(std::memory_order_relaxed))
        return;
    const auto now = heapInUse.fetch_add(std::int64_t(malloc_usable_size(block)), std::memory_order_relaxed) +
                     std::int64_t(malloc_usable_size(block));
    auto peak = heapPeak.load(std::memory_order_relaxed);
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void countFreed(void* block)
{
    if (block && countingHeap.load(std::memory_order_relaxed))
        heapInUse.fetch_sub(std::int64_t(malloc_usable_size(block)), std::memory_order_relaxed);
}

} // namespace

extern "C" {
void* malloc(size_t size) noexcept
{
    void* block = __libc_malloc(size);
    countAllocated(block);
    return block;
}
void* calloc(size_t count, size_t size) noexcept
{
    void* block = __libc_calloc(count, size);
    countAllocated(block);
    return block;
}
void* realloc(void* block, size_t size) noexcept
{
    countFreed(block);
    void* moved = __libc_realloc(block, size);
    countAllocated(moved ? moved : block);  // a failed realloc keeps the old block
    return moved;
}
void free(void* block) noexcept
{
    countFreed(block);
    __libc_free(block);
}
void* memalign(size_t alignment, size_t size) noexcept
{
    void* block = __libc_memalign(alignment, size);
    countAllocated(block);
    return block;
}
void* aligned_alloc(size_t alignment, size_t size) noexcept { return memalign(alignment, size); }
int posix_memalign(void** out, size_t alignment, size_t size) noexcept
{
    void* block = memalign(alignment, size);
    if (!block)
        return ENOMEM;
    *out = block;
    return 0;
}
void* valloc(size_t size) noexcept { return memalign(size_t(sysconf(_SC_PAGESIZE)), size); }
void* pvalloc(size_t size) noexcept
{
    const auto page = size_t(sysconf(_SC_PAGESIZE));
    return memalign(page, (size + page - 1) / page * page);
}
}

namespace {

constexpr int kThumbnailSide = 300;
constexpr int kJpegQuality = 60;  // jpegData(0.6)
constexpr int kPngZlibLevel = 1;  // what Image::pngData uses

enum class Kind { Jpeg, Png };

struct Picture {
    const char* name;
    int width;
    int height;
    Kind kind;
    std::string path;
};

std::vector<Picture>& pictures()
{
    static std::vector<Picture> list = {
        {"jpeg_640x960", 640, 960, Kind::Jpeg, {}},
        {"jpeg_1536x2048", 1536, 2048, Kind::Jpeg, {}},
        {"png_alpha_640x960", 640, 960, Kind::Png, {}},
    };
    return list;
}

// Photo-like content: overlapping smooth gradients and soft blobs with sensor-like noise, so the
// encoders see realistic entropy (flat colour would compress unrealistically well).
std::vector<unsigned char> photoLikeRgba(int width, int height, bool withAlpha)
{
    std::mt19937 random(1234);
    std::normal_distribution<float> noise(0.0f, 6.0f);
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float u = float(x) / width, v = float(y) / height;
            const float blob = std::exp(-((u - 0.4f) * (u - 0.4f) + (v - 0.35f) * (v - 0.35f)) * 12.0f);
            const float waves = 0.5f + 0.5f * std::sin(u * 9.0f + v * 4.0f) * std::cos(v * 7.0f);
            const float channel[3] = {60 + 150 * u * (1 - v) + 40 * blob, 40 + 120 * waves + 60 * blob,
                                      90 + 110 * v - 50 * blob};
            unsigned char* pixel = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<unsigned char>(std::clamp(channel[c] + noise(random), 0.0f, 255.0f));
            const float inside = std::hypot(u - 0.5f, v - 0.5f);  // a frame: opaque rim, clear middle
            pixel[3] = withAlpha ? static_cast<unsigned char>(std::clamp((inside - 0.30f) * 2550.0f, 0.0f, 255.0f)) : 255;
        }
    }
    return rgba;
}

std::string jpegFile(const std::vector<unsigned char>& rgba, int width, int height)
{
    tjhandle compressor = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    if (tjCompress2(compressor, rgba.data(), width, 0, height, TJPF_RGBX, &out, &size, TJSAMP_420, 90, 0) != 0)
        throw std::runtime_error(tjGetErrorStr2(compressor));
    std::string bytes(reinterpret_cast<char*>(out), size);
    tjFree(out);
    tjDestroy(compressor);
    return bytes;
}

std::string pngFile(const std::vector<unsigned char>& rgba, int width, int height)
{
    VipsImage* image = vips_image_new_from_memory(rgba.data(), rgba.size(), width, height, 4, VIPS_FORMAT_UCHAR);
    void* out = nullptr;
    size_t size = 0;
    if (!image || vips_pngsave_buffer(image, &out, &size, "compression", 6, nullptr) != 0)
        throw std::runtime_error(vips_error_buffer());
    std::string bytes(static_cast<char*>(out), size);
    g_free(out);
    g_object_unref(image);
    return bytes;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void writePictures()
{
    const auto folder = std::filesystem::temp_directory_path() / ("pindrel-thumbnails-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    for (Picture& picture : pictures()) {
        const auto rgba = photoLikeRgba(picture.width, picture.height, picture.kind == Kind::Png);
        const std::string bytes = picture.kind == Kind::Jpeg ? jpegFile(rgba, picture.width, picture.height)
                                                             : pngFile(rgba, picture.width, picture.height);
        picture.path = (folder / (std::string(picture.name) + (picture.kind == Kind::Jpeg ? ".jpg" : ".png"))).string();
        std::ofstream(picture.path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

void removePictures()
{
    if (!pictures().empty() && !pictures().front().path.empty())
        std::filesystem::remove_all(std::filesystem::path(pictures().front().path).parent_path());
}

// The DCT scaling our decoder picks (as Qt's JPEG reader does): the smallest M/8 that still
// gives at least the target size.
int dctScaleNumerator(int width, int height, int targetWidth, int targetHeight)
{
    const double factor = std::min(double(width) / targetWidth, double(height) / targetHeight);
    return std::clamp(static_cast<int>(std::ceil(8 / factor)), 1, 8);
}

// The three side by side: each iteration runs ours, libvips and the floor once, in turn, so the
// drift of a noisy machine falls on all of them alike; the ratios are of the per-run medians.
double millisecondsOf(const std::function<bool()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    if (!run())
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double medianOf(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

bool oursOnce(const Picture& picture)
{
    const std::string bytes = readFile(picture.path);
    const auto thumbnail = media::Image::thumbnailFromData(bytes, kThumbnailSide);
    if (!thumbnail)
        return false;
    const auto encoded = picture.kind == Kind::Jpeg ? thumbnail->jpegData(kJpegQuality / 100.0f) : thumbnail->pngData();
    benchmark::DoNotOptimize(encoded);
    return encoded.has_value();
}

bool vipsOnce(const Picture& picture)
{
    VipsImage* thumbnail = nullptr;
    if (vips_thumbnail(picture.path.c_str(), &thumbnail, kThumbnailSide, "height", kThumbnailSide, nullptr) != 0)
        return false;
    void* out = nullptr;
    size_t size = 0;
    const int failed = picture.kind == Kind::Jpeg
        ? vips_jpegsave_buffer(thumbnail, &out, &size, "Q", kJpegQuality, "strip", TRUE, nullptr)
        : vips_pngsave_buffer(thumbnail, &out, &size, "compression", kPngZlibLevel, "strip", TRUE, nullptr);
    g_object_unref(thumbnail);
    g_free(out);
    return failed == 0;
}

// The most heap one thumbnail holds at once beyond what was in use before it (the input bytes
// are read before counting starts), including the thumbnail itself. Made on a fresh thread, so
// whatever a thread keeps for the next call (decoder handles, scratch memory) counts too.
double peakThumbnailHeapKB(const std::string& bytes)
{
    heapInUse = 0;
    heapPeak = 0;
    std::thread([&] {
        countingHeap = true;
        auto thumbnail = media::Image::thumbnailFromData(bytes, kThumbnailSide);
        benchmark::DoNotOptimize(thumbnail);
        countingHeap = false;
    }).join();
    return double(heapPeak.load()) / 1024;
}

void SideBySide(benchmark::State& state, const Picture& picture)
{
    const std::string bytes = readFile(picture.path);
    tjhandle decompressor = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    tjDecompressHeader3(decompressor, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &width,
                        &height, &subsampling, &colourspace);
    const auto thumbnail = media::Image::thumbnailFromData(bytes, kThumbnailSide);
    const tjscalingfactor factor{dctScaleNumerator(width, height, thumbnail ? thumbnail->pixelWidth() : 1,
                                                   thumbnail ? thumbnail->pixelHeight() : 1), 8};
    const int outWidth = TJSCALED(width, factor), outHeight = TJSCALED(height, factor);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(std::max(outWidth, 1)) * std::max(outHeight, 1) * 4);
    auto floorOnce = [&] {
        return tjDecompress2(decompressor, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                             pixels.data(), outWidth, 0, outHeight, TJPF_BGRX, 0) == 0;
    };
    std::vector<double> ours, vips, floor;
    for (auto _ : state) {
        ours.push_back(millisecondsOf([&] { return oursOnce(picture); }));
        vips.push_back(millisecondsOf([&] { return vipsOnce(picture); }));
        if (picture.kind == Kind::Jpeg)
            floor.push_back(millisecondsOf(floorOnce));
    }
    tjDestroy(decompressor);
    if (picture.kind == Kind::Jpeg)
        state.SetLabel("floor decodes at " + std::to_string(factor.num) + "/8 = " + std::to_string(outWidth) + "x" +
                       std::to_string(outHeight));
    const double fullDecodeKB = double(picture.width) * picture.height * 4 / 1024;
    state.counters["full_decode_KB"] = fullDecodeKB;
    state.counters["peak_extra_KB"] = peakThumbnailHeapKB(bytes);
    state.counters["peak_per_full"] = state.counters["peak_extra_KB"] / fullDecodeKB;
    state.counters["ours_ms"] = medianOf(ours);
    state.counters["libvips_ms"] = medianOf(vips);
    state.counters["ours_per_libvips"] = medianOf(ours) / medianOf(vips);
    if (!floor.empty()) {
        state.counters["floor_ms"] = medianOf(floor);
        state.counters["ours_per_floor"] = medianOf(ours) / medianOf(floor);
    }
}

void registerBenchmarks()
{
    for (const Picture& picture : pictures())
        benchmark::RegisterBenchmark((std::string(picture.name) + "/side_by_side").c_str(), SideBySide, picture)
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);
}

} // namespace

int main(int argc, char** argv)
{
    if (VIPS_INIT(argv[0]) != 0)
        return 1;
    vips_cache_set_max(0);    // every iteration does the whole work
    if (!std::getenv("VIPS_CONCURRENCY"))
        vips_concurrency_set(1);  // one worker, like the single core the comparison is pinned to
    writePictures();
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    removePictures();
    vips_shutdown();
    return 0;
}
