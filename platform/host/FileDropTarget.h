#pragma once

// Host-internal: application code never includes this.

#include <string>

namespace host {

// What takes files dropped on the window before the application is asked (the photo library,
// while a picker waits).
class FileDropTarget {
public:
    virtual ~FileDropTarget() = default;
    // Whether it takes a drop at all now; cheap, asked on every move of a drag.
    virtual bool acceptsDrops() const = 0;
    // Whether it would take the local file at path (the pointer shows it). This may read the
    // file: the window asks once a file and drag.
    virtual bool acceptsDroppedFile(const std::string& path) const = 0;
    virtual void fileDropped(const std::string& path) = 0;
};

} // namespace host
