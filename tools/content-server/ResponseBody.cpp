/*
 * Serves byte ranges of a file or a text through one read call. The source is shared by every copy
 * and every resized version, while each ResponseBody has its own size, which may differ from the
 * source's. read splits a range into the part the source holds and the zeros after it.
 */
#include "ResponseBody.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace contentserver {

// One answer's bytes: one open file (its reads serialised, as one answer may be read by
// successive calls) or text.
struct ResponseBody::Source {
    std::uint64_t size = 0;
    std::string text;
    std::mutex fileMutex;
    std::ifstream file;
    bool isFile = false;
};

std::optional<ResponseBody> ResponseBody::ofFile(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    auto size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    auto source = std::make_shared<Source>();
    source->file.open(path, std::ios::binary);
    if (!source->file)
        return std::nullopt;
    source->isFile = true;
    source->size = size;
    return ResponseBody(std::move(source), size);
}

ResponseBody ResponseBody::ofText(std::string text)
{
    auto source = std::make_shared<Source>();
    source->size = text.size();
    source->text = std::move(text);
    // Read out before the move, since the order in which arguments are evaluated is not fixed.
    std::uint64_t size = source->size;
    return ResponseBody(std::move(source), size);
}

ResponseBody ResponseBody::resizedTo(std::uint64_t size) const
{
    return ResponseBody(source_, size);
}

bool ResponseBody::read(std::uint64_t offset, std::size_t length, std::string& out) const
{
    if (offset >= size_)
        return length == 0;
    length = static_cast<std::size_t>(std::min<std::uint64_t>(length, size_ - offset));
    std::size_t fromSource = 0;
    // A 10-byte text resized to 16 and read from 8 with length 100: length becomes 8, fromSource
    // 2, and 6 zeros follow.
    if (offset < source_->size)
        fromSource = static_cast<std::size_t>(std::min<std::uint64_t>(length, source_->size - offset));
    if (fromSource > 0 && !readSource(offset, fromSource, out))
        return false;
    out.append(length - fromSource, '\0');
    return true;
}

bool ResponseBody::readSource(std::uint64_t offset, std::size_t length, std::string& out) const
{
    if (!source_->isFile) {
        out.append(source_->text, static_cast<std::size_t>(offset), length);
        return true;
    }
    std::lock_guard lock(source_->fileMutex);
    std::size_t start = out.size();
    out.resize(start + length);
    // A short read leaves the stream failed, and seekg and read would then do nothing.
    source_->file.clear();
    source_->file.seekg(static_cast<std::streamoff>(offset));
    source_->file.read(out.data() + start, static_cast<std::streamsize>(length));
    if (static_cast<std::size_t>(source_->file.gcount()) == length)
        return true;
    // The file gave fewer bytes than asked, as when it shrank after it was measured; out gets back
    // its former length.
    out.resize(start);
    return false;
}

} // namespace contentserver
