#pragma once

#include <optional>
#include <string>

// A file a batch has moved into a resource folder, remembered so that it can be put back when its
// row cannot be written: no picture stays in a folder without its row.
class MovedFile {
public:
    // Moves the file into folder under its own name, never replacing one; null when it cannot, and
    // the file then stays where it was.
    static std::optional<MovedFile> moveInto(const std::string& path, const std::string& folder);

    MovedFile(std::string from, std::string name, std::string destination);

    const std::string& from() const { return from_; }
    const std::string& name() const { return name_; }
    const std::string& destination() const { return destination_; }

    // Back where it came from; removed when that is no longer possible.
    void moveBack() const;

private:
    std::string from_;
    std::string name_;
    std::string destination_;
};
