/*
 * Keeps a stack of open animation blocks that views consult through current() when a property
 * changes. begin() pushes a block, the setters edit the top one, and commit() pops it and
 * schedules its callback. Settings must therefore be set before the changes they should affect.
 */
#include "platform/ui/ViewAnimation.h"

#include "platform/base/Clock.h"
#include "platform/base/Timer.h"

#include <vector>

namespace ui {

namespace {
struct OpenBlock {
    ViewAnimation::Settings settings;
    ViewAnimation::DidStop didStop;
    bool suppressed = false;
};

std::vector<OpenBlock>& blocks()
{
    static std::vector<OpenBlock> open;
    return open;
}
} // namespace

void ViewAnimation::animate(double duration, const std::function<void()>& changes, DidStop didStop)
{
    begin();
    setDuration(duration);
    setDidStop(std::move(didStop));
    if (changes)
        changes();
    commit();
}

void ViewAnimation::begin()
{
    OpenBlock block;
    // Taken once here, so all changes in the block share one start time.
    block.settings.startTime = base::Clock::current().now();
    blocks().push_back(std::move(block));
}

void ViewAnimation::setDuration(double seconds)
{
    if (!blocks().empty())
        blocks().back().settings.duration = seconds < 0 ? 0 : seconds;
}

void ViewAnimation::setCurve(AnimationCurve curve)
{
    if (!blocks().empty())
        blocks().back().settings.curve = curve;
}

void ViewAnimation::setDidStop(DidStop didStop)
{
    if (!blocks().empty())
        blocks().back().didStop = std::move(didStop);
}

void ViewAnimation::commit()
{
    // A commit without its own begin() inside withoutAnimation() must not pop the suppressing
    // entry, which withoutAnimation() pops itself.
    if (blocks().empty() || blocks().back().suppressed)
        return;
    auto block = std::move(blocks().back());
    blocks().pop_back();
    if (!block.didStop)
        return;
    // The callback comes when the drawing has arrived, never from inside the block itself.
    base::Timer::scheduledTimer(block.settings.duration, false,
                                [didStop = std::move(block.didStop)](base::Timer&) { didStop(true); });
}

const ViewAnimation::Settings* ViewAnimation::current()
{
    // Every level is checked, not just the top: an animate() nested in withoutAnimation() pushes
    // an unsuppressed block, yet its changes must stay unanimated.
    for (const auto& block : blocks()) {
        if (block.suppressed)
            return nullptr;
    }
    // Points into the vector, so it is valid only until a block is next pushed or popped.
    return blocks().empty() ? nullptr : &blocks().back().settings;
}

void ViewAnimation::withoutAnimation(const std::function<void()>& changes)
{
    OpenBlock block;
    block.suppressed = true;
    blocks().push_back(std::move(block));
    changes();
    blocks().pop_back();
}

} // namespace ui
