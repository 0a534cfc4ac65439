#pragma once

#include <cstddef>
#include <string_view>

// The JPEG marker bytes and the segment length field, shared by the readers that walk a file's
// segments themselves.
namespace media::jpeg {

inline constexpr unsigned char kMarker = 0xff;
inline constexpr unsigned char kStartOfImage = 0xd8;
inline constexpr unsigned char kEndOfImage = 0xd9;
inline constexpr unsigned char kStartOfScan = 0xda;
inline constexpr unsigned char kApp1 = 0xe1;
inline constexpr unsigned char kApp2 = 0xe2;

inline unsigned char byteAt(std::string_view bytes, std::size_t index)
{
    return static_cast<unsigned char>(bytes[index]);
}

// The big-endian length after the marker at position (it counts itself); the caller checks that
// four bytes are there.
inline std::size_t segmentLengthAt(std::string_view bytes, std::size_t position)
{
    return (std::size_t{byteAt(bytes, position + 2)} << 8) | byteAt(bytes, position + 3);
}

inline bool startsWithStartOfImage(std::string_view bytes)
{
    return bytes.size() >= 4 && byteAt(bytes, 0) == kMarker && byteAt(bytes, 1) == kStartOfImage;
}

} // namespace media::jpeg
