#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The file names of catalogue records, in list order.
template <typename Record> std::vector<std::string> namesOf(const std::vector<Record>& records)
{
    std::vector<std::string> names;
    for (const auto& record : records)
        names.push_back(record.filename());
    return names;
}

} // namespace testsupport
