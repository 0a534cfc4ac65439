#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace contentserver {

// The bytes an answer sends: a file's, read as they go out, or text in memory; cut short or
// padded with zeros when the answer is to have another length.
class ResponseBody {
public:
    // Null when the path is not a regular file that can be opened.
    static std::optional<ResponseBody> ofFile(const std::string& path);
    static ResponseBody ofText(std::string text);

    // The same source answered with exactly this many bytes.
    ResponseBody resizedTo(std::uint64_t size) const;
    std::uint64_t size() const { return size_; }
    // Appends up to length bytes from offset (within size()) to out; false when the file fails.
    bool read(std::uint64_t offset, std::size_t length, std::string& out) const;

private:
    struct Source;
    ResponseBody(std::shared_ptr<Source> source, std::uint64_t size) : source_(std::move(source)), size_(size) {}
    bool readSource(std::uint64_t offset, std::size_t length, std::string& out) const;

    std::shared_ptr<Source> source_;
    std::uint64_t size_ = 0;
};

} // namespace contentserver
