#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A temporary folder of the fuzzing process, emptied before each input so that nothing one input
// wrote is seen by the next. Removed with the process.
class FuzzFolder {
public:
    FuzzFolder();
    ~FuzzFolder();
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    const std::string& path() const { return path_; }
    void clear() const;
    // Writes bytes to path()/name and gives the file's path; aborts when that fails, as the
    // target would then test nothing.
    std::string write(const std::string& name, std::string_view bytes) const;
    // The names in path()/folder ("" for path() itself).
    std::vector<std::string> names(const std::string& folder = "") const;

private:
    std::string path_;
};

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}
