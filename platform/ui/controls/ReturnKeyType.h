#pragma once

namespace ui {

// What the return key of a text input is labelled (the usual numbering). Hosts without an
// on-screen keyboard keep it for the application to read.
enum class ReturnKeyType : int {
    Default = 0,
    Go = 1,
    Google = 2,
    Join = 3,
    Next = 4,
    Route = 5,
    Search = 6,
    Send = 7,
    Yahoo = 8,
    Done = 9,
    EmergencyCall = 10,
};

} // namespace ui
