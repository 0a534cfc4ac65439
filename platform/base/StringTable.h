#pragma once

#include <map>
#include <optional>
#include <string>

namespace base {

// A table of user-visible texts by key, read from a ".strings" file: lines of "key" = "value";
// with /* */ and // comments and the escapes \" \\ \n \t \r \UXXXX. A property-list dictionary of
// strings is accepted too.
class StringTable {
public:
    StringTable() = default;

    static std::optional<StringTable> parse(const std::string& text);
    static std::optional<StringTable> readFile(const std::string& path);

    std::optional<std::string> lookup(const std::string& key) const;
    std::size_t size() const { return entries_.size(); }

private:
    std::map<std::string, std::string> entries_;
};

} // namespace base
