/*
 * Draws a strip of time and battery and keeps the time current through a self-renewing chain of
 * one-shot timers. The constructor builds the subviews and makes the first showTime call, which
 * sets the label and arms a timer for the next minute; that timer calls showTime again with a
 * fresh clock reading.
 */
#include "platform/ui/StatusBar.h"

#include "platform/base/DateFormatter.h"
#include "platform/base/Timer.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/Path.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {

constexpr Color kBarColor{0, 0, 0, 0.5f};
constexpr Color kGlyphColor{1, 1, 1, 1};
constexpr float kTimeWidth = 100;
constexpr float kTimeFontSize = 12;

// A full battery: an outlined body with its terminal, filled to the brim.
class BatteryView : public View {
public:
    static constexpr Size kSize{25, 11};

    explicit BatteryView(Rect frame) : View(frame) { setUserInteractionEnabled(false); }

    void draw(GraphicsContext& context) override
    {
        // Inset by half the line width, so the 1-point stroke covers 0 to 22 across and 0 to 11
        // down without being cut at the view's edge.
        Rect body{{0.5f, 0.5f}, {21, 10}};
        Path outline;
        outline.addRoundedRect(body, CornerRadii::all(2));
        context.strokePath(outline, kGlyphColor, 1);
        Path charge;
        charge.addRoundedRect({{2, 2}, {18, 7}}, CornerRadii::all(1));
        context.fillPath(charge, kGlyphColor);
        Path terminal;
        terminal.addRoundedRect({{22, 3.5f}, {2, 4}}, CornerRadii::all(0.5f));
        context.fillPath(terminal, kGlyphColor);
    }
};

} // namespace

StatusBar::StatusBar(const Screen& screen) : Window({{0, 0}, {screen.bounds().width(), kHeight}})
{
    setHidden(false);
    setBackgroundColor(kBarColor);
    setUserInteractionEnabled(false);
    float width = bounds().width();
    time_ = std::make_shared<Label>(Rect{{(width - kTimeWidth) / 2, 0}, {kTimeWidth, kHeight}});
    time_->setFont(Font::boldSystemFontOfSize(kTimeFontSize));
    time_->setTextColor(kGlyphColor);
    time_->setTextAlignment(TextAlignment::Center);
    addSubview(time_);
    Size battery = BatteryView::kSize;
    addSubview(std::make_shared<BatteryView>(
        Rect{{width - battery.width - 6, (kHeight - battery.height) / 2}, battery}));
    // Comes last because it writes to time_, which must exist by then.
    showTime(std::chrono::system_clock::now());
}

StatusBar::~StatusBar()
{
    // The pending callback captures a bare this, so it must not outlive the bar.
    if (nextMinute_)
        nextMinute_->invalidate();
}

std::string StatusBar::timeText() const
{
    return time_->text();
}

void StatusBar::showTime(std::chrono::system_clock::time_point now)
{
    base::DateFormatter formatter;
    formatter.setLocale("en_US");
    formatter.setDateFormat("h:mm a");
    time_->setText(formatter.stringFromDate(now));
    scheduleNextMinute(now);
}

// One wake-up a minute, at the minute: an idle screen does nothing in between.
void StatusBar::scheduleNextMinute(std::chrono::system_clock::time_point now)
{
    // A direct showTime call may find a timer still pending; dropping it keeps a single chain
    // running.
    if (nextMinute_)
        nextMinute_->invalidate();
    // At 45.5 seconds past the minute this leaves 14.5 to wait; exactly on the minute, a full 60.
    auto sinceMinute = now.time_since_epoch() % std::chrono::minutes(1);
    double untilNext = std::chrono::duration<double>(std::chrono::minutes(1) - sinceMinute).count();
    nextMinute_ = base::Timer::scheduledTimer(untilNext, false, [this](base::Timer&) {
        nextMinute_.reset();
        showTime(std::chrono::system_clock::now());
    });
}

} // namespace ui
