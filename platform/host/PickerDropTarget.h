#pragma once

// Host-internal: application code never includes this.

#include "platform/host/FileDropTarget.h"
#include "platform/media/PhotoLibraryBackend.h"

namespace host {

// A photo library whose waiting picker takes a picture file dropped on the window as its answer.
// Both hosts' libraries are one, so a drop answers a picker the same way on each.
class PickerDropTarget : public media::PhotoLibraryBackend, public FileDropTarget {
public:
    bool acceptsDrops() const override;
    // A picture by its content (only the header is read).
    bool acceptsDroppedFile(const std::string& path) const override;
    void fileDropped(const std::string& path) override;
};

} // namespace host
