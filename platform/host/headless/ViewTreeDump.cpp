/*
 * Writes the view tree as indented JSON text by hand. appendView() adds one view and calls itself
 * for the children, while the callers supply the commas and line breaks between views. Hidden
 * views are written too, with their state beside them.
 */
#include "platform/host/headless/ViewTreeDump.h"

#include "platform/host/headless/ViewFinder.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace host {

namespace {

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    // Read as unsigned, so UTF-8 bytes from 0x80 up are not negative and do not fall into the
    // control character branch; they are copied as they are.
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += char(c);
            }
        }
    }
    return out + "\"";
}

// Shortest form that reads back as the same float; JSON has no infinities.
std::string number(float value)
{
    if (!std::isfinite(value))
        return "null";
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no closing null, so the string is built from the end pointer it returns.
    return std::string(buffer, result.ptr);
}

std::string boolean(bool value)
{
    return value ? "true" : "false";
}

std::string indentation(int depth)
{
    return std::string(std::size_t(depth) * 2, ' ');
}

} // namespace

std::string ViewTreeDump::json()
{
    const auto& screen = ui::Screen::mainScreen();
    std::string out = "{\n  \"screen\": {\"width\": " + number(screen.bounds().width()) + ", \"height\": "
        + number(screen.bounds().height()) + ", \"scale\": " + number(screen.scale()) + "},\n  \"windows\": [";
    // Still true after the loop when there is no window, which closes the list as "[]" on one
    // line.
    bool first = true;
    for (const auto& window : ui::Application::shared().windows()) {
        out += first ? "\n" : ",\n";
        first = false;
        // Depth 2 gives four spaces, one level inside the "windows" key.
        appendView(out, *window, 2);
    }
    return out + (first ? "]\n}\n" : "\n  ]\n}\n");
}

std::string ViewTreeDump::json(const ui::View& view)
{
    std::string out;
    appendView(out, view, 0);
    return out + "\n";
}

void ViewTreeDump::appendView(std::string& out, const ui::View& view, int depth)
{
    auto frame = ViewFinder::frameOnScreen(view);
    auto pad = indentation(depth);
    out += pad + "{\"class\": " + quoted(view.className()) + ", \"tag\": " + std::to_string(view.tag())
        + ", \"frame\": {\"x\": " + number(frame.minX()) + ", \"y\": " + number(frame.minY())
        + ", \"width\": " + number(frame.width()) + ", \"height\": " + number(frame.height()) + "}"
        + ", \"hidden\": " + boolean(view.isHidden()) + ", \"alpha\": " + number(view.alpha())
        + ", \"visible\": " + boolean(ViewFinder::isVisible(view)) + ", \"text\": " + quoted(view.displayedText())
        + ", \"picture\": " + quoted(view.pictureDescription()) + ", \"children\": [";
    const auto& children = view.subviews();
    for (std::size_t i = 0; i < children.size(); ++i) {
        out += i == 0 ? "\n" : ",\n";
        appendView(out, *children[i], depth + 1);
    }
    // Without children the bracket closes on the same line; otherwise it goes on its own line at
    // this view's indentation. No line break follows, since the caller adds it.
    out += children.empty() ? "]}" : "\n" + pad + "]}";
}

} // namespace host
