#pragma once

// Host-internal: application code never includes this.

#include <string>

namespace host {

// What takes files dropped on the desktop window.
class FileDropTarget {
public:
    virtual ~FileDropTarget() = default;
    // Whether a drop of the local file at path would be taken now (the pointer shows it).
    virtual bool acceptsDroppedFile(const std::string& path) const = 0;
    virtual void fileDropped(const std::string& path) = 0;
};

} // namespace host
