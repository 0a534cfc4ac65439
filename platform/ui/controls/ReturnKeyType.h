#pragma once

namespace ui {

// What the return key of a text input is labelled. Hosts without an on-screen keyboard keep it
// for the application to read. The numbers are fixed, so that stored settings keep meaning.
enum class ReturnKeyType : int {
    Default = 0,
    Go = 1,
    Next = 4,
    Search = 6,
    Send = 7,
    Done = 9,
};

} // namespace ui
