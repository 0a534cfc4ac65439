#pragma once

// The kinds a table and its cells come in (the usual numbering).
namespace ui {

enum class TableViewStyle : int {
    Plain = 0,
    Grouped = 1,
};

// How the labels of a cell are arranged.
enum class TableViewCellStyle : int {
    Default = 0, // a title at the left
    Value1 = 1,  // a title at the left, a grey value right-aligned at the right
    Value2 = 2,  // a small blue title right-aligned in a column, the value after it
    Subtitle = 3, // a title with a smaller line of detail under it
};

// The mark a cell shows at its right end (an accessory view replaces it).
enum class TableViewCellAccessoryType : int {
    None = 0,
    DisclosureIndicator = 1,
    DetailDisclosureButton = 2,
    Checkmark = 3,
};

enum class TableViewCellSelectionStyle : int {
    None = 0,
    Blue = 1,
    Gray = 2,
};

enum class TableViewCellSeparatorStyle : int {
    None = 0,
    SingleLine = 1,
};

} // namespace ui
