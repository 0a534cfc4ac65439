/*
 * Finds pictures by scanning a short list whose order is the record of use: both a hit and a store
 * move to the front.
 */
#include "platform/ui/SharedPictures.h"

#include <algorithm>

namespace ui {

SharedPictures& SharedPictures::shared()
{
    static SharedPictures pictures;
    return pictures;
}

std::optional<media::Image> SharedPictures::find(const Key& key)
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.first == key; });
    if (it == entries_.end())
        return std::nullopt;
    entries_.splice(entries_.begin(), entries_, it);
    return entries_.front().second;
}

void SharedPictures::keep(Key key, media::Image picture)
{
    // Dropping an equal key first keeps keys unique, so one store can exceed the capacity by one
    // at most.
    std::erase_if(entries_, [&](const auto& entry) { return entry.first == key; });
    entries_.emplace_front(std::move(key), std::move(picture));
    if (entries_.size() > kCapacity)
        entries_.pop_back();
}

} // namespace ui
