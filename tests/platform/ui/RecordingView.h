#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace touchtest {

// Writes each touch call it gets to a shared log as "<tag> <phase> <number of touches>", and
// keeps it (passing it on up the chain only when asked to).
class RecordingView : public ui::View {
public:
    RecordingView(ui::Rect frame, int tag, std::shared_ptr<std::vector<std::string>> log, bool passesOn = false)
        : View(frame), log_(std::move(log)), passesOn_(passesOn)
    {
        setTag(tag);
    }

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override
    {
        record("began", touches);
        if (passesOn_)
            View::touchesBegan(touches, event);
    }
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override
    {
        record("moved", touches);
        if (passesOn_)
            View::touchesMoved(touches, event);
    }
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override
    {
        record("ended", touches);
        if (passesOn_)
            View::touchesEnded(touches, event);
    }
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override
    {
        record("cancelled", touches);
        if (passesOn_)
            View::touchesCancelled(touches, event);
    }

private:
    void record(const char* phase, const ui::TouchSet& touches)
    {
        log_->push_back(std::to_string(tag()) + " " + phase + " " + std::to_string(touches.size()));
    }

    std::shared_ptr<std::vector<std::string>> log_;
    bool passesOn_;
};

} // namespace touchtest
