#pragma once

#include <compare>
#include <cstddef>
#include <functional>

namespace ui {

// A row of a table: its section and its place in the section. Ordered section first, as the rows
// appear.
struct IndexPath {
    int section = 0;
    int row = 0;
    auto operator<=>(const IndexPath&) const = default;
};

} // namespace ui

template <>
struct std::hash<ui::IndexPath> {
    std::size_t operator()(const ui::IndexPath& path) const noexcept
    {
        return std::hash<long long>()((static_cast<long long>(path.section) << 32) ^ static_cast<unsigned>(path.row));
    }
};
