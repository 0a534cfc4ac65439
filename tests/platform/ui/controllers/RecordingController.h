/*
 * Gives tests a view controller that appends its appearance and unload callbacks to a log the test
 * supplies, so several screens sharing one log show their order relative to each other.
 */
#pragma once

#include "platform/ui/View.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace controllertest {

// A screen that writes down every callback it gets, prefixed with its name.
class RecordingController : public ui::ViewController {
public:
    RecordingController(std::string name, std::shared_ptr<std::vector<std::string>> log)
        : name_(std::move(name)), log_(std::move(log))
    {
    }

    // Reads tag at loading time: set it before the view is first needed, as a later change reaches
    // just a newly loaded view.
    void loadView() override
    {
        ++loads;
        auto root = std::make_shared<ui::View>(ui::Rect{{0, 0}, {320, 480}});
        root->setTag(tag);
        setView(root);
    }
    void viewDidUnload() override { record("unload"); }
    void viewWillAppear(bool) override { record("willAppear"); }
    void viewDidAppear(bool) override { record("didAppear"); }
    void viewWillDisappear(bool) override { record("willDisappear"); }
    void viewDidDisappear(bool) override { record("didDisappear"); }

    // Goes to 2 when a view is made again after an unload.
    int loads = 0;
    int tag = 0;

private:
    void record(const std::string& what) { log_->push_back(name_ + "." + what); }

    std::string name_;
    std::shared_ptr<std::vector<std::string>> log_;
};

} // namespace controllertest
