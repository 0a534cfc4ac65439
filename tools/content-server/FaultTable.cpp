/*
 * Keeps faults and served sizes in two independent maps by request key, with one mutex taken by
 * every call.
 */
#include "FaultTable.h"

namespace contentserver {

void FaultTable::setFault(const std::string& key, Fault fault)
{
    std::lock_guard lock(mutex_);
    // None is kept as absence, which faultFor() reads back as None.
    if (fault == Fault::None)
        faults_.erase(key);
    else
        faults_[key] = fault;
}

void FaultTable::setServedSize(const std::string& key, std::uint64_t bytes)
{
    std::lock_guard lock(mutex_);
    // Zero is a size like any other and yields an empty body; only clear() takes an entry out.
    servedSizes_[key] = bytes;
}

void FaultTable::clear()
{
    std::lock_guard lock(mutex_);
    faults_.clear();
    servedSizes_.clear();
}

Fault FaultTable::faultFor(const std::string& key) const
{
    std::lock_guard lock(mutex_);
    auto found = faults_.find(key);
    return found == faults_.end() ? Fault::None : found->second;
}

std::optional<std::uint64_t> FaultTable::servedSizeFor(const std::string& key) const
{
    std::lock_guard lock(mutex_);
    auto found = servedSizes_.find(key);
    if (found == servedSizes_.end())
        return std::nullopt;
    return found->second;
}

} // namespace contentserver
