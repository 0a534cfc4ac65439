#include "platform/ui/VisibleSpans.h"

#include <algorithm>
#include <list>
#include <mutex>
#include <unordered_map>

namespace ui {

namespace {
// Enough for the pictures of a few screens; a picture analysed again costs one pass over it.
constexpr std::size_t kKeptPictures = 64;

struct Kept {
    std::mutex mutex;
    std::list<std::int64_t> recent; // most recent first
    std::unordered_map<std::int64_t, std::pair<std::shared_ptr<const VisibleSpans>, std::list<std::int64_t>::iterator>>
        byKey;
};

Kept& kept()
{
    static Kept shared;
    return shared;
}
} // namespace

VisibleSpans VisibleSpans::ofPremultiplied(const std::uint32_t* pixels, int width, int height, std::ptrdiff_t stride)
{
    VisibleSpans spans;
    for (int y = 0; y < height; y += kBandHeight) {
        int rows = std::min(kBandHeight, height - y);
        spans.addBand(runsOfBand(pixels + y * stride, width, rows, stride), y, rows);
    }
    spans.coversWhole_ = spans.rects_.size() == 1 && spans.rects_[0] == PixelRect{0, 0, width, height};
    return spans;
}

std::shared_ptr<const VisibleSpans> VisibleSpans::forPicture(std::int64_t key, int width, int height,
                                                             const std::uint32_t* pixels, std::ptrdiff_t stride)
{
    auto& store = kept();
    {
        std::lock_guard lock(store.mutex);
        if (auto found = store.byKey.find(key); found != store.byKey.end()) {
            store.recent.splice(store.recent.begin(), store.recent, found->second.second);
            return found->second.first;
        }
    }
    auto spans = std::make_shared<const VisibleSpans>(ofPremultiplied(pixels, width, height, stride));
    std::lock_guard lock(store.mutex);
    if (store.byKey.count(key))
        return spans; // another thread got there first; either answer is the same
    store.recent.push_front(key);
    store.byKey.emplace(key, std::make_pair(spans, store.recent.begin()));
    if (store.recent.size() > kKeptPictures) {
        store.byKey.erase(store.recent.back());
        store.recent.pop_back();
    }
    return spans;
}

std::vector<VisibleSpans::Run> VisibleSpans::runsOfBand(const std::uint32_t* pixels, int width, int rows,
                                                      std::ptrdiff_t stride)
{
    // A column shows when any of the band's pixels in it is not fully transparent (premultiplied:
    // the whole word is zero exactly then).
    std::vector<std::uint32_t> shown(std::size_t(width), 0);
    for (int row = 0; row < rows; ++row) {
        const std::uint32_t* line = pixels + row * stride;
        for (int x = 0; x < width; ++x)
            shown[std::size_t(x)] |= line[x];
    }
    std::vector<Run> runs;
    for (int x = 0; x < width;) {
        if (!shown[std::size_t(x)]) {
            ++x;
            continue;
        }
        int begin = x;
        while (x < width && shown[std::size_t(x)])
            ++x;
        // A short gap costs less to blend than another drawing call.
        if (!runs.empty() && begin - runs.back().end < kJoinGap)
            runs.back().end = x;
        else
            runs.push_back({begin, x});
    }
    return runs;
}

void VisibleSpans::addBand(const std::vector<Run>& runs, int y, int rows)
{
    if (runs == previousRuns_ && !runs.empty()) {
        for (std::size_t index : previousRects_)
            rects_[index].height += rows;
        return;
    }
    previousRuns_ = runs;
    previousRects_.clear();
    for (const auto& run : runs) {
        previousRects_.push_back(rects_.size());
        rects_.push_back({run.begin, y, run.end - run.begin, rows});
    }
}

} // namespace ui
