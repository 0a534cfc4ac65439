#pragma once

// Host-internal: application code never includes this.

#include <string>

namespace host {

class FileDropTarget;

// Where a file dropped on the window goes, the same in both hosts: a picker that waits takes a
// picture first (the photo library's drop target), anything else is offered to the application
// (ui::Application::canOpenFile while it is held over the window, openFile once it is let go).
class FileDropRouting {
public:
    enum class Taker { None, Picker, Application };

    // Not owned; null for none.
    void setPickerTarget(FileDropTarget* target) { pickerTarget_ = target; }

    // Who would take the local file at path now. May read the file: ask once a file and drag.
    Taker takerFor(const std::string& path) const;
    // Hands the file to the taker takerFor named for it without looking at the file again (a
    // picker that stopped waiting meanwhile leaves it to the application); None when nobody took it.
    Taker drop(const std::string& path, Taker taker);
    Taker drop(const std::string& path) { return drop(path, takerFor(path)); }

private:
    FileDropTarget* pickerTarget_ = nullptr;
};

} // namespace host
