#pragma once

#include "platform/media/Image.h"

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <utility>

namespace ui {

// Pictures of a look many views show alike (the middle rows of a grouped table), kept once for
// all of them: by the look's name, the pixel size and the scale. Beyond kCapacity the one used
// longest ago goes; the views that show it keep their own handle on its pixels. Main thread only.
class SharedPictures {
public:
    static constexpr std::size_t kCapacity = 16;

    struct Key {
        std::string look;
        media::Image::PixelSize pixels;
        float scale = 0;
        bool operator==(const Key&) const = default;
    };

    static SharedPictures& shared();

    std::optional<media::Image> find(const Key& key);
    void keep(Key key, media::Image picture);
    std::size_t count() const { return entries_.size(); }
    // Memory warnings; a test that must start from nothing.
    void purge() { entries_.clear(); }

private:
    // The most recently used first.
    std::list<std::pair<Key, media::Image>> entries_;
};

} // namespace ui
