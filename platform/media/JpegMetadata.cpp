/*
 * Walks the segments at the head of a JPEG and collects the EXIF orientation and the ICC profile
 * without decoding pixels. Damaged or absent data yields the defaults: orientationInExif falls
 * back to 1 and IccChunks to an empty profile. The chunks are views into the caller's bytes and
 * are copied only when joined.
 */
#include "platform/media/JpegMetadata.h"

#include "platform/media/JpegMarkers.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

namespace media {

using namespace jpeg;

namespace {
// The lengths are given because the signatures contain zero bytes, at which a plain C string would
// end.
constexpr std::string_view kExifSignature("Exif\0\0", 6);
constexpr std::string_view kIccSignature("ICC_PROFILE\0", 12);
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;

// TIFF data in either byte order, every read checked against the end.
class TiffReader {
public:
    explicit TiffReader(std::string_view tiff) : tiff_(tiff), bigEndian_(tiff.substr(0, 2) == "MM") {}

    bool hasValidHeader() const
    {
        // A failed read16 gives an empty optional, which never equals 42, so data that is too
        // short is rejected as well.
        return (tiff_.substr(0, 2) == "MM" || tiff_.substr(0, 2) == "II") && read16(2) == 42;
    }
    std::optional<std::uint32_t> read16(std::size_t at) const
    {
        if (at + 2 > tiff_.size())
            return std::nullopt;
        const unsigned a = byteAt(tiff_, at), b = byteAt(tiff_, at + 1);
        // The bytes 01 12 give 0x0112 in big-endian data; little-endian data stores the same value
        // as 12 01.
        return bigEndian_ ? (a << 8) | b : (b << 8) | a;
    }
    std::optional<std::uint32_t> read32(std::size_t at) const
    {
        const auto first = read16(at), second = read16(at + 2);
        if (!first || !second)
            return std::nullopt;
        return bigEndian_ ? (*first << 16) | *second : (*second << 16) | *first;
    }

private:
    std::string_view tiff_;
    bool bigEndian_;
};

int orientationInExif(std::string_view payload)
{
    if (payload.substr(0, kExifSignature.size()) != kExifSignature)
        return 1;
    const TiffReader tiff(payload.substr(kExifSignature.size()));
    // Offsets count from the start of the TIFF data, after the signature; the one at byte 4 leads
    // to the first directory.
    const auto ifd = tiff.read32(4);
    if (!tiff.hasValidHeader() || !ifd)
        return 1;
    const auto entries = tiff.read16(*ifd);
    for (std::uint32_t i = 0; entries && i < *entries; ++i) {
        // A directory is a two-byte count followed by 12-byte entries: with the directory at 8,
        // entry 1 starts at 8 + 2 + 12 = 22.
        const std::size_t entry = std::size_t{*ifd} + 2 + 12 * std::size_t{i};
        if (tiff.read16(entry) != kOrientationTag)
            continue;
        // A short value sits in the entry itself, in the first two bytes of its value field.
        const auto value = tiff.read16(entry + 8);
        if (tiff.read16(entry + 2) != kShortType || !value || *value < 1 || *value > 8)
            return 1;
        return static_cast<int>(*value);
    }
    return 1;
}

// Chunks are numbered 1..count; a profile with a chunk missing, repeated or inconsistently
// counted is no profile.
class IccChunks {
public:
    void add(std::string_view payload)
    {
        if (payload.size() < kIccSignature.size() + 2 || payload.substr(0, kIccSignature.size()) != kIccSignature)
            return;
        const unsigned sequence = byteAt(payload, kIccSignature.size());
        const unsigned count = byteAt(payload, kIccSignature.size() + 1);
        // One bad chunk spoils the whole profile, since broken_ is never reset: a chunk 3 of 2, or
        // a count of 3 after a count of 2.
        if (sequence == 0 || sequence > count || (count_ != 0 && count != count_) || chunks_.count(sequence))
            broken_ = true;
        count_ = count;
        chunks_[sequence] = payload.substr(kIccSignature.size() + 2);
    }
    std::string joined() const
    {
        // The kept numbers are distinct and lie in 1..count, so a matching size proves that none
        // is missing. The map then yields them in sequence, whatever their order in the file.
        if (broken_ || chunks_.empty() || chunks_.size() != count_)
            return {};
        std::string profile;
        for (const auto& [sequence, chunk] : chunks_)
            profile.append(chunk);
        return profile;
    }

private:
    std::map<unsigned, std::string_view> chunks_;
    unsigned count_ = 0;
    bool broken_ = false;
};

} // namespace

JpegMetadata readJpegMetadata(std::string_view bytes)
{
    JpegMetadata metadata;
    if (!startsWithStartOfImage(bytes))
        return metadata;
    bool sawOrientation = false;
    IccChunks icc;
    std::size_t position = 2;
    while (position + 4 <= bytes.size() && byteAt(bytes, position) == kMarker) {
        const unsigned marker = byteAt(bytes, position + 1);
        if (marker == kMarker) {  // fill byte
            ++position;
            continue;
        }
        if (marker == kStartOfScan || marker == kEndOfImage)
            break;
        const std::size_t length = segmentLengthAt(bytes, position);
        // The length includes its own two bytes, so less than 2 is malformed. Either failure ends
        // the walk but keeps what was already found.
        if (length < 2 || position + 2 + length > bytes.size())
            break;
        const std::string_view payload = bytes.substr(position + 4, length - 2);
        if (marker == kApp1 && !sawOrientation && payload.substr(0, kExifSignature.size()) == kExifSignature) {
            metadata.exifOrientation = orientationInExif(payload);
            sawOrientation = true;  // the first EXIF segment is the one that counts
        } else if (marker == kApp2) {
            icc.add(payload);
        }
        // The marker's two bytes are not in the length: with a length of 16 the payload is 14
        // bytes and the next marker is 18 further on.
        position += 2 + length;
    }
    metadata.iccProfile = icc.joined();
    return metadata;
}

} // namespace media
