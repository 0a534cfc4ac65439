#pragma once

namespace ui {

// How text that does not fit its width is broken or shortened (the usual numbering).
enum class LineBreakMode : int {
    WordWrap = 0,
    CharacterWrap = 1,
    Clip = 2,
    HeadTruncation = 3,
    TailTruncation = 4,
    MiddleTruncation = 5,
};

} // namespace ui
