#include "platform/ui/ScreenRenderer.h"

#include "platform/media/ImagePixels.h"
#include "platform/ui/AnimatingViews.h"
#include "platform/ui/Application.h"
#include "platform/ui/GraphicsBackend.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScreenRendererPixels.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// A window's frame is its place on the screen: this maps its points to the screen's.
Transform toScreen(const Window& window)
{
    return window.transformToSuperview(true);
}

Rect screenAreaOf(const Window& window)
{
    return toScreen(window).apply(window.presentation().bounds);
}

// How often a rectangle may be split around opaque parts, and how close to a whole pixel an edge
// must be to count as on it.
constexpr int kMaximumSplitDepth = 2;
constexpr float kPixelTolerance = 1e-3f;

// The part, then the bands of the rectangle above, below, left and right of it.
std::vector<Rect> piecesAround(Rect rect, Rect part)
{
    std::vector<Rect> pieces{part};
    Rect bands[] = {
        {rect.origin, {rect.width(), part.minY() - rect.minY()}},
        {{rect.minX(), part.maxY()}, {rect.width(), rect.maxY() - part.maxY()}},
        {{rect.minX(), part.minY()}, {part.minX() - rect.minX(), part.height()}},
        {{part.maxX(), part.minY()}, {rect.maxX() - part.maxX(), part.height()}},
    };
    for (const auto& band : bands) {
        if (!band.isEmpty())
            pieces.push_back(band);
    }
    return pieces;
}
} // namespace

ScreenRenderer::ScreenRenderer(const Screen& screen) : screen_(screen), pixels_(std::make_unique<Pixels>())
{
    auto size = screen.currentModeSize();
    pixels_->image = QImage(int(size.width), int(size.height), QImage::Format_RGB32);
    pixels_->image.fill(Qt::black);
}

ScreenRenderer::~ScreenRenderer() = default;

void ScreenRenderer::setStatusBar(std::shared_ptr<Window> statusBar)
{
    if (statusBar == statusBar_)
        return;
    statusBar_ = std::move(statusBar);
    if (statusBar_)
        statusBar_->invalidateRect(statusBar_->bounds());
}

ScreenRenderer::Windows ScreenRenderer::windowsToDraw() const
{
    auto windows = Application::shared().windows();
    if (statusBar_ && !statusBar_->isHidden())
        windows.push_back(statusBar_);
    return windows;
}

DirtyRegion ScreenRenderer::renderFrame(double now)
{
    auto windows = windowsToDraw();
    DirtyRegion region = collectDirtyRegion(windows, now);
    const bool animating = !AnimatingViews::isEmpty();
    const bool changed = !region.isEmpty();
    // Changes frame after frame with no animation behind them are a finger moving things (a pinch,
    // a drag): movement too, so a picture whose size changes is drawn approximately until they stop.
    const bool movedByHand = !animating && changed && changedLastFrame_ && !animatedLastFrame_;
    const bool live = animating || movedByHand;
    changedLastFrame_ = changed;
    animatedLastFrame_ = animating;
    if (!live) {
        for (const auto& rect : refinement_.rects())
            region.add(rect);
        refinement_.clear();
    }
    region = region.alignedToPixels(screen_.scale(), screen_.bounds());
    if (!region.isEmpty())
        drawRegion(windows, region, live);
    rememberShownWindows(windows);
    return region;
}

bool ScreenRenderer::wantsAnotherFrame() const
{
    return !AnimatingViews::isEmpty() || !refinement_.isEmpty();
}

media::Image ScreenRenderer::renderAll(double now)
{
    auto windows = windowsToDraw();
    collectDirtyRegion(windows, now);
    refinement_.clear();
    DirtyRegion all;
    all.add(screen_.bounds());
    drawRegion(windows, all, false);
    changedLastFrame_ = false;
    rememberShownWindows(windows);
    return snapshot();
}

media::Image ScreenRenderer::snapshot() const
{
    auto pixels = std::make_shared<media::Image::Pixels>();
    // Shared, not copied: the next frame's painting detaches the screen's pixels from it.
    pixels->image = pixels_->image;
    return media::Image(std::move(pixels), screen_.scale());
}

DirtyRegion ScreenRenderer::collectDirtyRegion(const Windows& windows, double now)
{
    DirtyRegion region;
    for (const auto& window : windows) {
        window->prepareFrame(now);
        auto placement = toScreen(*window);
        // Held here: a range over the rectangles of a temporary would outlive them.
        DirtyRegion marked = window->takeDirtyRegion();
        for (const auto& rect : marked.rects())
            region.add(placement.apply(rect));
    }
    // A window's own marks say nothing of where it was before it moved or went away.
    for (const auto& [shown, area] : shown_) {
        auto window = shown.lock();
        bool stillShown = window && std::find(windows.begin(), windows.end(), window) != windows.end();
        if (!stillShown || screenAreaOf(*window) != area)
            region.add(area);
    }
    return region;
}

void ScreenRenderer::rememberShownWindows(const Windows& windows)
{
    shown_.clear();
    for (const auto& window : windows)
        shown_.emplace_back(window, screenAreaOf(*window));
}

void ScreenRenderer::drawRegion(const Windows& windows, const DirtyRegion& region, bool live)
{
    QPainter painter(&pixels_->image);
    painter.scale(screen_.scale(), screen_.scale());
    GraphicsContext::Backend backend(painter);
    backend.liveFrame = live;
    GraphicsContext context(backend, screen_.scale());
    Windows shown;
    for (const auto& window : windows) {
        if (!window->isHidden())
            shown.push_back(window);
    }
    for (const auto& rect : region.rects())
        drawRect(shown, rect, context, 0);
    painter.end();
    if (backend.drewApproximately) {
        for (const auto& rect : region.rects())
            refinement_.add(rect);
    }
    if (!backend.approximatePixels.isEmpty()) {
        const QRect& pixels = backend.approximatePixels;
        float scale = screen_.scale();
        refinement_.add({{pixels.x() / scale, pixels.y() / scale}, {pixels.width() / scale, pixels.height() / scale}});
    }
}

void ScreenRenderer::drawRect(const Windows& shown, Rect rect, GraphicsContext& context, int depth)
{
    // Windows behind one that covers the rectangle opaquely, and the black under them, never show.
    std::size_t first = 0;
    bool covered = false;
    for (std::size_t i = shown.size(); i-- > 0 && !covered;) {
        if (Renderer::coversOpaquely(*shown[i], toScreen(*shown[i]).inverted().apply(rect))) {
            first = i;
            covered = true;
        }
    }
    // Views side by side in front (the pages of a scroll view while it moves) may cover the
    // rectangle between them: drawn apart, each part has nothing under its cover to draw.
    if (depth < kMaximumSplitDepth) {
        if (auto part = largestOpaquePart(Windows(shown.begin() + std::ptrdiff_t(first), shown.end()), rect)) {
            for (const auto& piece : piecesAround(rect, *part))
                drawRect(shown, piece, context, depth + 1);
            return;
        }
    }
    context.save();
    context.clipToRect(rect);
    if (!covered)
        context.fillRect(rect, Color::black());
    for (std::size_t i = first; i < shown.size(); ++i) {
        auto placement = toScreen(*shown[i]);
        context.save();
        context.concat(placement);
        Renderer::renderTree(*shown[i], context, placement.inverted().apply(rect));
        context.restore();
    }
    context.restore();
}

// Snapped inwards to whole pixels, so that the pieces meet without a seam; only a part worth a
// split (a good share of the rectangle) counts.
std::optional<Rect> ScreenRenderer::largestOpaquePart(const Windows& shown, Rect rect) const
{
    Rect largest;
    for (const auto& window : shown) {
        auto placement = toScreen(*window);
        if (auto part = Renderer::largestOpaquePart(*window, placement.inverted().apply(rect))) {
            Rect onScreen = placement.apply(*part).intersection(rect);
            if (onScreen.width() * onScreen.height() > largest.width() * largest.height())
                largest = onScreen;
        }
    }
    float scale = screen_.scale();
    float x0 = std::ceil(largest.minX() * scale - kPixelTolerance) / scale;
    float y0 = std::ceil(largest.minY() * scale - kPixelTolerance) / scale;
    float x1 = std::floor(largest.maxX() * scale + kPixelTolerance) / scale;
    float y1 = std::floor(largest.maxY() * scale + kPixelTolerance) / scale;
    Rect snapped{{x0, y0}, {x1 - x0, y1 - y0}};
    bool worthSplitting = snapped.width() * snapped.height() >= rect.width() * rect.height() / 4;
    if (snapped.isEmpty() || !worthSplitting || snapped == rect)
        return std::nullopt;
    return snapped;
}

} // namespace ui
