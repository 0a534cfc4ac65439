#pragma once

#include "platform/ui/View.h"

namespace ui {

// The usual numbering.
enum class ProgressViewStyle : int {
    Default = 0,
    Bar = 1,
};

// A bar that fills from the left as progress goes from 0 to 1. It is 9 points high and as wide
// as the caller makes it; a taller frame centres the bar vertically.
class ProgressView : public View {
public:
    static constexpr float barHeight = 9;

    explicit ProgressView(ProgressViewStyle style = ProgressViewStyle::Default);

    ProgressViewStyle progressViewStyle() const { return style_; }
    void setProgressViewStyle(ProgressViewStyle style);

    float progress() const { return progress_; }
    // Clamped to 0-1 (not a number counts as 0). Only the part of the bar that changes is drawn
    // again, so that frequent small steps stay cheap.
    void setProgress(float progress);

    // The bar's height at the present width.
    Size sizeThatFits(Size size) const override;
    void draw(GraphicsContext& context) override;

private:
    // Where the bar lies in a box.
    static Rect trackRectIn(Rect box);
    // The filled part for a progress: from the left, never narrower than the bar is high.
    static Rect fillRectIn(Rect track, float progress);
    void invalidateChangedPart(float oldProgress, float newProgress);
    void drawTrack(GraphicsContext& context, Rect track) const;
    void drawFill(GraphicsContext& context, Rect fill) const;

    ProgressViewStyle style_;
    float progress_ = 0;
};

} // namespace ui
