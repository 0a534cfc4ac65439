#include "platform/ui/ScreenRenderer.h"

#include "platform/media/ImagePixels.h"
#include "platform/ui/AnimatingViews.h"
#include "platform/ui/Application.h"
#include "platform/ui/GraphicsBackend.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScreenRendererPixels.h"
#include "platform/ui/Window.h"

#include <cmath>

namespace ui {

ScreenRenderer::ScreenRenderer(const Screen& screen) : screen_(screen), pixels_(std::make_unique<Pixels>())
{
    auto size = screen.currentModeSize();
    pixels_->image = QImage(int(size.width), int(size.height), QImage::Format_RGB32);
    pixels_->image.fill(Qt::black);
}

ScreenRenderer::~ScreenRenderer() = default;

DirtyRegion ScreenRenderer::renderFrame(double now)
{
    DirtyRegion region;
    for (auto& window : Application::shared().windows()) {
        window->prepareFrame(now);
        for (auto& rect : window->takeDirtyRegion().rects())
            region.add(window->convertRectTo(rect, nullptr));
    }
    if (wantsRefinement_) {
        region.add(screen_.bounds());
        wantsRefinement_ = false;
    }
    region = region.alignedToPixels(screen_.scale(), screen_.bounds());
    if (!region.isEmpty())
        drawRegion(region, !AnimatingViews::isEmpty());
    return region;
}

bool ScreenRenderer::wantsAnotherFrame() const
{
    return !AnimatingViews::isEmpty() || wantsRefinement_;
}

media::Image ScreenRenderer::renderAll(double now)
{
    for (auto& window : Application::shared().windows()) {
        window->prepareFrame(now);
        window->takeDirtyRegion();
    }
    DirtyRegion all;
    all.add(screen_.bounds());
    drawRegion(all, false);
    wantsRefinement_ = false;
    return snapshot();
}

media::Image ScreenRenderer::snapshot() const
{
    auto pixels = std::make_shared<media::Image::Pixels>();
    pixels->image = pixels_->image.copy();
    return media::Image(std::move(pixels), screen_.scale());
}

void ScreenRenderer::drawRegion(const DirtyRegion& region, bool live)
{
    QPainter painter(&pixels_->image);
    painter.scale(screen_.scale(), screen_.scale());
    GraphicsContext::Backend backend(painter);
    backend.liveFrame = live;
    GraphicsContext context(backend, screen_.scale());
    for (const auto& rect : region.rects()) {
        context.save();
        context.clipToRect(rect);
        context.fillRect(rect, Color::black());
        for (auto& window : Application::shared().windows()) {
            if (window->isHidden())
                continue;
            context.save();
            context.concat(window->transformToSuperview(true));
            Renderer::renderTree(*window, context, window->convertRectFrom(rect, nullptr));
            context.restore();
        }
        context.restore();
    }
    if (backend.drewApproximately)
        wantsRefinement_ = true;
}

} // namespace ui
