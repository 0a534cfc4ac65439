#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace contentserver {

// A request's path as the server maps it onto the content folder: the segments between slashes,
// percent-decoded, with runs of slashes taken as one ("//pindrel/resources" is "pindrel/resources").
class RequestPath {
public:
    // Null when the path cannot name a file inside the content folder: a segment that decodes to
    // "." or "..", or holds a slash, a backslash or a NUL once decoded, or a broken escape.
    static std::optional<RequestPath> parse(std::string_view rawPath);
    // A path as a caller names it ("pindrel//resources/a.zip", "/ads/x.zip"), in the form key() has:
    // runs of slashes as one, no slash at either end. Nothing is decoded.
    static std::string keyOf(std::string_view path);

    const std::vector<std::string>& segments() const { return segments_; }
    // The decoded segments joined by single slashes: what faults and served sizes are set under.
    std::string key() const;
    // True when the path begins with exactly these segments.
    bool startsWith(std::initializer_list<std::string_view> leading) const;

private:
    explicit RequestPath(std::vector<std::string> segments) : segments_(std::move(segments)) {}
    static bool staysInsideItsFolder(std::string_view segment);

    std::vector<std::string> segments_;
};

} // namespace contentserver
