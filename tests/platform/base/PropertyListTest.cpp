#include "platform/base/AtomicFile.h"
#include "platform/base/FileManager.h"
#include "platform/base/PropertyList.h"
#include "tests/support/AppFixture.h"

#include <sys/stat.h>

using namespace base;

namespace {
PropertyValue sample()
{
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
    for (std::string bytes : {std::string(), std::string("garbage"), std::string("<plist><dict><key>a</key>"),
                              std::string("bplist00\x01\x02\x03", 11), std::string("<plist><string>x</plist>")}) {
        EXPECT_EQ(PropertyList::parse(bytes), std::nullopt) << bytes;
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
        chmod(folder.path().c_str(), 0500);
        EXPECT_FALSE(PropertyList::writeXmlFile(path, PropertyDictionary{}));
        chmod(folder.path().c_str(), 0700);
        EXPECT_EQ(PropertyList::readFile(path), sample());
    }
    EXPECT_FALSE(AtomicFile::write(folder.path() + "/no/such/folder/file", "x"));
}
