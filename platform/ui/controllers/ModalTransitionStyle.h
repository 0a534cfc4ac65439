#pragma once

namespace ui {

// How a presented screen comes on (the usual numbering; the toolkit animates CoverVertical and
// FlipHorizontal, and shows the others as a cross-fade).
enum class ModalTransitionStyle : int {
    CoverVertical = 0,
    FlipHorizontal = 1,
    CrossDissolve = 2,
    PartialCurl = 3,
};

} // namespace ui
