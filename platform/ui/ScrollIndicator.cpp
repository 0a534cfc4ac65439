#include "platform/ui/ScrollIndicator.h"

#include "platform/base/Clock.h"
#include "platform/base/Timer.h"
#include "platform/ui/GraphicsBackend.h"

#include <algorithm>
#include <utility>

namespace ui {

namespace {
// Room to scroll less than this is the view's own size give or take rounding (a zoomed
// picture's size), not something to scroll through.
constexpr float kScrollableSlack = 0.5f;
// Anti-aliasing reaches a little past a bar's edges.
constexpr float kEdgeBleed = 1;

// One axis of the scroll view, from its leading edge.
struct Axis {
    float viewLength;
    float contentLength;
    float offset;
    float minimumOffset;
    float maximumOffset;
    float insetBefore;
    float insetAfter;

    bool isScrollable() const { return maximumOffset - minimumOffset > kScrollableSlack; }
    float overshoot() const
    {
        if (offset < minimumOffset)
            return minimumOffset - offset;
        return std::max(0.0f, offset - maximumOffset);
    }
    float progress() const { return std::clamp((offset - minimumOffset) / (maximumOffset - minimumOffset), 0.0f, 1.0f); }
    // The share of the content the part between the insets shows.
    float visibleShare() const
    {
        float visible = std::max(0.0f, viewLength - insetBefore - insetAfter);
        return contentLength > 0 ? std::min(1.0f, visible / contentLength) : 1.0f;
    }
};

struct Span {
    float start;
    float length;
};

// The bar's length is the visible share of the track, less whatever the content is pulled past
// a limit, and its position the share scrolled so far. The track lies between the insets;
// cornerRoom is kept free at its far end for the other bar.
std::optional<Span> barSpan(const Axis& axis, float cornerRoom)
{
    float trackStart = axis.insetBefore + ScrollIndicator::kInset;
    float trackEnd = axis.viewLength - axis.insetAfter - ScrollIndicator::kInset - cornerRoom;
    float track = trackEnd - trackStart;
    if (!axis.isScrollable() || track <= 0)
        return std::nullopt;
    float length = track * axis.visibleShare() - axis.overshoot();
    length = std::min(std::max(length, ScrollIndicator::kMinimumLength), track);
    return Span{trackStart + (track - length) * axis.progress(), length};
}

Axis verticalAxis(const ScrollIndicator::Extent& e)
{
    return {e.bounds.height(), e.contentSize.height, e.bounds.minY(), e.minimumOffset.y, e.maximumOffset.y,
            e.inset.top, e.inset.bottom};
}

Axis horizontalAxis(const ScrollIndicator::Extent& e)
{
    return {e.bounds.width(), e.contentSize.width, e.bounds.minX(), e.minimumOffset.x, e.maximumOffset.x,
            e.inset.left, e.inset.right};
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

ScrollIndicator::Bars ScrollIndicator::barsFor(const Extent& extent, bool horizontal, bool vertical)
{
    Axis down = verticalAxis(extent);
    Axis across = horizontalAxis(extent);
    horizontal = horizontal && across.isScrollable();
    vertical = vertical && down.isScrollable();
    // Where both show, each ends short of the corner the other runs along.
    float corner = kThickness + kInset;
    const Rect& b = extent.bounds;
    Bars bars;
    if (vertical) {
        if (auto span = barSpan(down, horizontal ? corner : 0))
            bars.vertical = Rect{{b.maxX() - extent.inset.right - kInset - kThickness, b.minY() + span->start},
                                 {kThickness, span->length}};
    }
    if (horizontal) {
        if (auto span = barSpan(across, vertical ? corner : 0))
            bars.horizontal = Rect{{b.minX() + span->start, b.maxY() - extent.inset.bottom - kInset - kThickness},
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
