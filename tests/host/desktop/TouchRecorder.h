#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace hosttest {

// A view that writes down every touch phase it is given, with the finger and where it was.
class TouchRecorder : public ui::View {
public:
    struct Record {
        int finger;
        ui::TouchPhase phase;
        ui::Point location;
    };

    using View::View;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event&) override { note(touches); }
    void touchesMoved(const ui::TouchSet& touches, const ui::Event&) override { note(touches); }
    void touchesEnded(const ui::TouchSet& touches, const ui::Event&) override { note(touches); }
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event&) override { note(touches); }

    std::vector<Record> records;

private:
    void note(const ui::TouchSet& touches)
    {
        for (auto* touch : touches)
            records.push_back({touch->identifier(), touch->phase(), touch->locationInWindow()});
    }
};

// "finger phase x,y" per touch, joined by "; ", so that a failure shows the whole sequence.
std::string trace(const std::vector<TouchRecorder::Record>& records, std::size_t from = 0,
                  std::size_t count = std::string::npos);

} // namespace hosttest
