/*
 * Sends property lists through the XML and binary encodings and back, then tries damaged input,
 * values the format can't hold and file writes that fail. One sample mixing scalars, data, a date
 * and nested containers is the reference for the round trips in memory and on disk. Lists holding
 * zero characters are put together byte by byte, and refusal shows as an empty result.
 */
#include "platform/base/AtomicFile.h"
#include "platform/base/FileManager.h"
#include "platform/base/PropertyList.h"
#include "tests/support/AppFixture.h"

#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <utility>

using namespace base;
using namespace std::string_literals;

namespace {
PropertyValue sample()
{
    // The blob's explicit length of 3 keeps its leading zero byte; without it the string would end
    // there and be empty.
    return PropertyDictionary{
        {"CURRENT_VERSION", "1.1.0"},
        {"count", 42},
        {"ratio", 0.5},
        {"flag", true},
        {"blob", PropertyData{std::string("\0\x01\xFF", 3)}},
        {"when", PropertyDate{86400}},
        {"list", PropertyArray{"a", 1, PropertyDictionary{{"nested", "yes"}}}},
        {"unicode", "caf\xC3\xA9 \xE2\x9C\x93"},
    };
}
} // namespace

TEST(PropertyListTest, BothEncodingsRoundTripEveryType)
{
    for (bool binary : {false, true}) {
        auto bytes = binary ? PropertyList::binaryData(sample()) : PropertyList::xmlData(sample());
        ASSERT_TRUE(bytes);
        auto parsed = PropertyList::parse(*bytes);
        ASSERT_TRUE(parsed) << (binary ? "binary" : "XML");
        EXPECT_EQ(*parsed, sample()) << (binary ? "binary" : "XML");
    }
}

TEST(PropertyListTest, MalformedInputGivesNothing)
{
    // The fourth text is a binary signature with three stray bytes, 11 in all. None of these may
    // come back as a partial value.
    for (std::string bytes : {std::string(), std::string("garbage"), std::string("<plist><dict><key>a</key>"),
                              std::string("bplist00\x01\x02\x03", 11), std::string("<plist><string>x</plist>")}) {
        EXPECT_EQ(PropertyList::parse(bytes), std::nullopt) << bytes;
    }
}

namespace {
// A binary list of one dictionary entry, from its two encoded objects (marker byte and contents).
std::string binaryListOfOneEntry(const std::string& key, const std::string& value)
{
    std::string list = "bplist00\xd1\x01\x02"s;  // the dictionary: key object 1, value object 2
    const auto keyAt = list.size();
    list += key;
    const auto valueAt = list.size();
    list += value;
    const auto tableAt = list.size();
    // The dictionary sits at offset 8, right after the signature, and takes three bytes, so the
    // key is at 11; a two-byte key puts the value at 13. Offsets are stored in one byte each, so
    // the objects have to stay short. The trailer added next is 32 bytes (6 + 2 + 8 + 8 + 8), its
    // last three numbers big-endian with just the low byte filled in.
    list += {'\x08', char(keyAt), char(valueAt)};
    // Offsets and references of one byte, three objects, the root first, then the table's offset.
    return list + std::string(6, '\0') + "\x01\x01"s + std::string(7, '\0') + "\x03"s + std::string(15, '\0') + char(tableAt);
}
} // namespace

TEST(PropertyListTest, RefusesATextOrKeyHoldingAZeroCharacter)
{
    // "k" in ASCII, then three UTF-16 characters: e-acute, a space or a zero, "b".
    const std::string key = "\x51k", plain = "\x63\x00\xe9\x00\x20\x00\x62"s, zero = "\x63\x00\xe9\x00\x00\x00\x62"s;
    // Shows that the hand-made layout is readable, so the refusals below come from the zero
    // character and not from a bad table.
    EXPECT_EQ(PropertyList::parse(binaryListOfOneEntry(key, plain)), PropertyValue(PropertyDictionary{{"k", "\xC3\xA9 b"}}));
    // libplist would abort the process on reading any of these.
    for (std::string bytes : {binaryListOfOneEntry(key, zero), binaryListOfOneEntry(zero, key),
                              "<?xml version=\"1.0\"?><plist version=\"1.0\"><string>a\0b</string></plist>"s,
                              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a\0b</key><true/></dict></plist>"s}) {
        EXPECT_EQ(PropertyList::parse(bytes), std::nullopt) << bytes;
    }
}

TEST(PropertyListTest, ADateBeyondWhatTheFormatHoldsIsWrittenAtItsLimit)
{
    // Dates are held to the range of a signed 32-bit number of seconds. The case half a second
    // before the earliest checks that a mere fraction over the limit counts too, and NaN, which no
    // range comparison catches as too large or too small, is written as 0.
    const double latest = std::numeric_limits<int32_t>::max(), earliest = std::numeric_limits<int32_t>::min();
    for (auto [date, written] : {std::pair{1e12, latest}, std::pair{-1e12, earliest}, std::pair{earliest - 0.5, earliest},
                                 std::pair{std::nan(""), 0.0}}) {
        // The string after the date shows that a clamped date leaves the rest of the list intact.
        auto bytes = PropertyList::xmlData(PropertyArray{PropertyDate{date}, "kept"});
        ASSERT_TRUE(bytes) << date;
        const PropertyValue expected(PropertyArray{PropertyDate{written}, "kept"});
        EXPECT_EQ(PropertyList::parse(*bytes), expected) << date;
    }
}

TEST(PropertyListTest, WrittenFileReadsBackAndAFailedWriteKeepsTheOldFile)
{
    testsupport::TemporaryFolder folder;
    std::string path = folder.path() + "/pref.plist";
    ASSERT_TRUE(PropertyList::writeXmlFile(path, sample()));
    EXPECT_EQ(PropertyList::readFile(path), sample());
    EXPECT_EQ(PropertyList::readFile(folder.path() + "/missing.plist"), std::nullopt);

    // A folder that refuses new files: the write fails and the old contents stay whole.
    if (geteuid() != 0) {
        // Taking away write permission on the folder stops new files from being made in it. Root
        // is not held to permission bits, hence the check of the user above.
        chmod(folder.path().c_str(), 0500);
        EXPECT_FALSE(PropertyList::writeXmlFile(path, PropertyDictionary{}));
        // Given back so that entries in the folder can be deleted again.
        chmod(folder.path().c_str(), 0700);
        EXPECT_EQ(PropertyList::readFile(path), sample());
    }
    // Missing parent folders are not created; the write fails.
    EXPECT_FALSE(AtomicFile::write(folder.path() + "/no/such/folder/file", "x"));
}
