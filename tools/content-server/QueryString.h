#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace contentserver {

// The query of a request target as sent ("a=1&b=2"). Read here rather than through httplib's
// parameters, which keep only what follows a value's last "=": a value is everything after the
// first "=", decoded, so that a check sees exactly what was sent.
class QueryString {
public:
    static QueryString ofTarget(std::string_view target);

    // The first value of the name; null when it is missing or badly escaped.
    std::optional<std::string> value(std::string_view name) const;

private:
    explicit QueryString(std::string_view query) : query_(query) {}

    std::string query_;
};

} // namespace contentserver
