#pragma once

#include "platform/base/PropertyValue.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Key.h"
#include "platform/ui/KeyCommand.h"

#include <optional>
#include <string>

namespace host {

// One line of a scenario, read and checked.
struct ScenarioCommand {
    enum class Kind {
        Tap,
        DoubleTap,
        Drag,
        Pinch,
        TapTag,
        TapText,
        Type,
        Key,
        Wait,
        WaitForTag,
        WaitForText,
        PickPhoto,
        ExpectTag,
        ExpectText,
        Screenshot,
        Draw,
        DumpTree,
        Background,
        Foreground,
        MemoryWarning,
        Quit,
        Notify,
        NotifyPayload,
        MailHandler,
        Network,
        ExpectMail,
        ExpectLink,
        Wheel,
        Drop,
    };
    enum class Expectation { Visible, Hidden, Absent };

    Kind kind = Kind::Wait;
    int line = 0;
    std::string source; // the line as written, without surrounding blanks

    ui::Point point;    // tap, double-tap, pinch centre, drag start, wheel
    ui::Point endPoint; // drag end
    float scale = 1;    // pinch
    double notches = 0; // wheel
    double seconds = 0; // wait, drag duration, time limit of a wait-for
    int tag = 0;
    std::string text; // typed text, text looked for, file path (pick-photo, drop, screenshot)
    // wait-for-text whose last word is a number: also waits that long for the text before it.
    std::optional<std::string> shorterText;
    double shorterTextSeconds = 0;
    ui::Key key = ui::Key::Return;
    std::optional<ui::KeyCommand> shortcut; // key ctrl+LETTER instead of a key
    Expectation expectation = Expectation::Visible;
    bool cancelPicker = false;
    base::PropertyValue payload; // notify, notify-payload
    bool on = false; // mail-handler present, network reachable
};

} // namespace host
