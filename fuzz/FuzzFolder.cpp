/*
 * Gives a fuzz target a private directory with a unique name; setup and write failures abort,
 * while clearing and listing pass over errors.
 */
#include "fuzz/FuzzFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

FuzzFolder::FuzzFolder()
{
    std::string pattern = (fs::temp_directory_path() / "pindrel-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    path_ = pattern;
}

FuzzFolder::~FuzzFolder()
{
    std::error_code error;
    fs::remove_all(path_, error);
}

void FuzzFolder::clear() const
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(path_, error))
        fs::remove_all(entry.path(), error);
}

std::string FuzzFolder::write(const std::string& name, std::string_view bytes) const
{
    std::string file = (fs::path(path_) / name).string();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also sees a write that fails only then.
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        std::abort();
    }
    return file;
}

std::vector<std::string> FuzzFolder::names(const std::string& folder) const
{
    std::vector<std::string> found;
    std::error_code error;
    // A folder that does not exist sets error and yields no entries, so the result is empty rather
    // than an exception.
    for (const auto& entry : fs::directory_iterator(fs::path(path_) / folder, error))
        found.push_back(entry.path().filename().string());
    return found;
}
