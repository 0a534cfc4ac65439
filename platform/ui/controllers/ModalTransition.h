#pragma once

#include <memory>

namespace ui {

class ViewController;

// Puts a presented screen's view where the presenting one's stood, and back, animated by the
// presented screen's transition style or at once. The screens hear will-appear and will-disappear
// as it starts and did-appear and did-disappear as it ends; no finger comes down meanwhile. A new
// presentation or dismissal first brings a running one to its end.
class ModalTransition {
public:
    // Seconds, for the whole of either movement.
    static constexpr double kFlipDuration = 0.6;
    static constexpr double kSlideDuration = 0.4;
    static constexpr double kFadeDuration = 0.3;

    static void present(ViewController& presenter, std::shared_ptr<ViewController> presented, bool animated);
    static void dismiss(ViewController& presenter, bool animated);
    static bool isRunning();
    static void finishRunning();
    // A movement ending after its presenter is gone goes on without it.
    static void controllerWillBeDestroyed(ViewController& controller);
};

} // namespace ui
