#pragma once

#include "tools/content-server/ContentServer.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace contentserver {

// The faults and served sizes set for request paths (in RequestPath::key() form). Set from a
// test's thread while the server's threads read them.
class FaultTable {
public:
    void setFault(const std::string& key, Fault fault);
    void setServedSize(const std::string& key, std::uint64_t bytes);
    void clear();

    Fault faultFor(const std::string& key) const;
    std::optional<std::uint64_t> servedSizeFor(const std::string& key) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, Fault> faults_;
    std::map<std::string, std::uint64_t> servedSizes_;
};

} // namespace contentserver
