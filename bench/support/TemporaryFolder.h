#pragma once

#include <string>

namespace benchsupport {

// A folder of the benchmark's own under the system's temporary folder, removed with everything in
// it when it goes.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& stem);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return path_; }
    std::string join(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

} // namespace benchsupport
