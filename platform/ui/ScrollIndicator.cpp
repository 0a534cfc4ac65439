#include "platform/ui/ScrollIndicator.h"

#include "platform/base/Clock.h"
#include "platform/base/Timer.h"
#include "platform/ui/GraphicsBackend.h"

#include <algorithm>
#include <utility>

namespace ui {

namespace {
// Content less than this longer than the view is the view's own size give or take rounding
// (a zoomed picture's size), not something to scroll through.
constexpr float kScrollableSlack = 0.5f;
// Anti-aliasing reaches a little past a bar's edges.
constexpr float kEdgeBleed = 1;

bool isScrollable(float viewLength, float contentLength)
{
    return contentLength - viewLength > kScrollableSlack;
}

struct Span {
    float start;
    float length;
};

// Along one axis, from the view's edge: the bar's length is the visible share of the track, less
// whatever the content is pulled past an edge, and its position the share scrolled so far.
std::optional<Span> barSpan(float viewLength, float contentLength, float offset, float trackEnd)
{
    float track = trackEnd - ScrollIndicator::kInset;
    if (!isScrollable(viewLength, contentLength) || track <= 0)
        return std::nullopt;
    float maximum = contentLength - viewLength;
    float overshoot = offset < 0 ? -offset : std::max(0.0f, offset - maximum);
    float length = track * viewLength / contentLength - overshoot;
    length = std::min(std::max(length, ScrollIndicator::kMinimumLength), track);
    float progress = std::clamp(offset / maximum, 0.0f, 1.0f);
    return Span{ScrollIndicator::kInset + (track - length) * progress, length};
}

QRectF toQRect(const Rect& rect)
{
    return QRectF(rect.minX(), rect.minY(), rect.width(), rect.height());
}
} // namespace

Rect ScrollIndicator::Bars::extent() const
{
    Rect extent;
    if (horizontal)
        extent = extent.united(*horizontal);
    if (vertical)
        extent = extent.united(*vertical);
    return extent.isEmpty() ? extent : extent.insetBy(-kEdgeBleed, -kEdgeBleed);
}

ScrollIndicator::Bars ScrollIndicator::barsFor(Rect bounds, Size contentSize, bool horizontal, bool vertical)
{
    Size size = bounds.size;
    horizontal = horizontal && isScrollable(size.width, contentSize.width);
    vertical = vertical && isScrollable(size.height, contentSize.height);
    // Where both show, each ends short of the corner the other runs along.
    float corner = kThickness + kInset;
    Bars bars;
    if (vertical) {
        float trackEnd = size.height - kInset - (horizontal ? corner : 0);
        if (auto span = barSpan(size.height, contentSize.height, bounds.minY(), trackEnd))
            bars.vertical = Rect{{bounds.maxX() - kInset - kThickness, bounds.minY() + span->start},
                                 {kThickness, span->length}};
    }
    if (horizontal) {
        float trackEnd = size.width - kInset - (vertical ? corner : 0);
        if (auto span = barSpan(size.width, contentSize.width, bounds.minX(), trackEnd))
            bars.horizontal = Rect{{bounds.minX() + span->start, bounds.maxY() - kInset - kThickness},
                                   {span->length, kThickness}};
    }
    return bars;
}

ScrollIndicator::ScrollIndicator(std::function<void()> lookChanged) : lookChanged_(std::move(lookChanged)) {}

ScrollIndicator::~ScrollIndicator()
{
    cancelTimer();
}

void ScrollIndicator::show()
{
    cancelTimer();
    phase_ = Phase::Shown;
    setOpacity(1);
}

void ScrollIndicator::hold()
{
    if (phase_ == Phase::Hidden)
        return;
    show();
}

void ScrollIndicator::fadeOutLater()
{
    if (phase_ != Phase::Shown)
        return; // gone already, or on its way out
    phase_ = Phase::Waiting;
    timer_ = base::Timer::scheduledTimer(kFadeDelay, false, [this](base::Timer&) { beginFading(); });
}

void ScrollIndicator::draw(GraphicsContext& context, const Bars& bars) const
{
    if (!isVisible() || bars.isEmpty())
        return;
    QPainter& painter = context.backend().painter;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(kColor));
    painter.setOpacity(painter.opacity() * opacity_);
    constexpr qreal radius = kThickness / 2;
    for (const auto& bar : {bars.horizontal, bars.vertical}) {
        if (bar)
            painter.drawRoundedRect(toQRect(*bar), radius, radius);
    }
    painter.restore();
}

void ScrollIndicator::setOpacity(float opacity)
{
    if (opacity == opacity_)
        return;
    opacity_ = opacity;
    lookChanged_();
}

void ScrollIndicator::beginFading()
{
    phase_ = Phase::Fading;
    fadeStart_ = base::Clock::current().now();
    timer_ = base::Timer::scheduledTimer(kFrameInterval, true, [this](base::Timer&) { advanceFade(); });
}

void ScrollIndicator::advanceFade()
{
    double elapsed = base::Clock::current().now() - fadeStart_;
    // Frame times add up with rounding: the last frame of the fade is its end, not a step before.
    if (elapsed < kFadeDuration - 1e-6) {
        setOpacity(float(1 - elapsed / kFadeDuration));
        return;
    }
    cancelTimer();
    phase_ = Phase::Hidden;
    setOpacity(0);
}

void ScrollIndicator::cancelTimer()
{
    if (!timer_)
        return;
    timer_->invalidate();
    timer_.reset();
}

} // namespace ui
