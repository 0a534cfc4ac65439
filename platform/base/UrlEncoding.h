#pragma once

#include <string>

namespace base {

class UrlEncoding {
public:
    UrlEncoding() = delete;

    // Every byte but the unreserved characters of a URL (letters, digits, "-", ".", "_", "~") as
    // %XX, so that whatever the text holds stays one value of a path segment or query.
    static std::string percentEncoded(const std::string& text);
};

} // namespace base
