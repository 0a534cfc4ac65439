#pragma once

namespace media {

// What a picker offers to choose from.
enum class MediaType {
    Image,
};

} // namespace media
