#pragma once

#include "platform/base/Operation.h"

#include <functional>
#include <string>

// The first-run seeding: copies the bundle's seed folder for this device into the resource root
// and fills the three catalogue tables from it. All or nothing: the pictures appear under
// "resouces" only after their rows are committed, and a run that starts again clears what a run
// that died left behind.
class InitializeOperation : public base::Operation {
public:
    enum class Step { ClearedLeftovers, Copied, BackgroundsFilled, FramesFilled, DecorationsFilled, Committed, Renamed };
    using StepObserver = std::function<void(Step)>;

    static bool isInitialized();
    // "ipad", "iphone_retina" or "iphone": the tablet rule first, then the double-density rule.
    static std::string seedFolderName();
    // Where the copy is assembled before it becomes the resource root.
    static std::string stagingPath();

    InitializeOperation() = default;
    // Told after each step; the crash tests stop the process there.
    explicit InitializeOperation(StepObserver observer) : observer_(std::move(observer)) {}

    void main() override;

private:
    void reached(Step step) const;
    bool fillCatalogues(const std::string& root);

    StepObserver observer_;
};
