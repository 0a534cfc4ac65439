/*
 * Finds a named parameter in the part of a target after its first '?', decoding pairs only as it
 * passes them.
 */
#include "QueryString.h"

#include "PercentDecoding.h"

#include <algorithm>

namespace contentserver {

QueryString QueryString::ofTarget(std::string_view target)
{
    auto mark = target.find('?');
    return QueryString(mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1));
}

std::optional<std::string> QueryString::value(std::string_view name) const
{
    std::string_view rest = query_;
    while (!rest.empty()) {
        std::string_view pair = rest.substr(0, std::min(rest.find('&'), rest.size()));
        // Drops the pair and its '&'; the limit matters for the last pair, which has none.
        rest.remove_prefix(std::min(pair.size() + 1, rest.size()));
        auto equals = pair.find('=');
        auto key = PercentDecoding::decode(pair.substr(0, equals), true);
        if (!key || *key != name)
            continue;
        if (equals == std::string_view::npos)
            return std::string();
        // The first match decides, and a broken escape in it gives null, just like a missing
        // parameter.
        return PercentDecoding::decode(pair.substr(equals + 1), true);
    }
    return std::nullopt;
}

} // namespace contentserver
