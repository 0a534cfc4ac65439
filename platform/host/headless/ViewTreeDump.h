#pragma once

#include <string>

namespace ui {
class View;
}

namespace host {

// The application's windows as JSON, for looking at a run afterwards:
//   {"screen": {"width", "height", "scale"},
//    "windows": [ view, ... ]}                       (back to front)
//   view = {"class", "tag", "frame": {"x", "y", "width", "height"} (screen points), "hidden",
//           "alpha", "visible", "text", "picture", "children": [ view, ... ]}
class ViewTreeDump {
public:
    static std::string json();
    static std::string json(const ui::View& view);

private:
    static void appendView(std::string& out, const ui::View& view, int depth);
};

} // namespace host
