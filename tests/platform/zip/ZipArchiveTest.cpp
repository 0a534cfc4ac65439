/*
 * Tests the archive reader on zip files that a builder writes into a temporary folder, some of
 * them damaged afterwards on disk. The usual path is to build, write and open an archive, then
 * read an entry through one shared helper that locates, opens, reads and closes it in that order.
 * An entry counts as good only when the read gives a count and the close succeeds, so the tests on
 * damaged data judge the two together. Other tests cover the listing, calls made out of turn,
 * large entry counts and directory entries that name the same data.
 */
#include "platform/zip/ZipArchive.h"
#include "platform/base/FileManager.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"
#include "tests/support/ZipBuilder.h"

#include <gtest/gtest.h>

#include <functional>

using testsupport::ZipBuilder;
using zip::ZipArchive;

namespace {

// Text that deflates well but not to nothing, so a flipped byte lands in real Huffman data.
std::string sampleData(std::size_t length)
{
    std::string data;
    data.reserve(length);
    // The fixed seed gives the same text on each call, so a test can compare what it read with a
    // fresh sampleData of the same length. A shorter text is a prefix of a longer one.
    std::uint32_t state = 12345;
    while (data.size() < length) {
        // Unsigned arithmetic wraps, so the overflow of the product is well defined.
        state = state * 1103515245u + 12345u;
        data += "word" + std::to_string((state >> 16) % 97) + ' ';
    }
    // Each word takes six or seven characters, so the loop can run past the length; the cut makes
    // it exact, even in the middle of a word.
    data.resize(length);
    return data;
}

struct ReadOutcome {
    bool opened = false;
    // Empty when the entry did not open or the read failed, which is not the same as a read of
    // zero bytes.
    std::optional<std::size_t> bytesRead;
    bool closedClean = false;
    std::string data;
};

// As the application reads an entry: a buffer of the declared size, one read, then the close.
ReadOutcome readAsTheAppReads(ZipArchive& archive, const std::string& name)
{
    ReadOutcome outcome;
    std::uint64_t declared = 0;
    // The first entry of the name gives the size, because locate also settles on the first when
    // names repeat. Without a match the size stays 0 and locate ends the attempt.
    for (const auto& entry : archive.entries()) {
        if (entry.name == name) {
            declared = entry.uncompressedSize;
            break;
        }
    }
    if (!archive.locate(name))
        return outcome;
    outcome.opened = archive.openCurrentEntry();
    if (!outcome.opened)
        return outcome;
    // A declared size of 0 gives an empty buffer, yet the read and the close are still made, so an
    // entry that wrongly declares itself empty can still be caught.
    std::string buffer(declared, '\0');
    // There is no loop to gather a remainder: for a whole entry this one call has to fill the
    // buffer, since the tests compare the result with the full data.
    outcome.bytesRead = archive.readCurrentEntry(buffer.data(), buffer.size());
    // Closed even after a failed read, because tests go on to read another entry from the same
    // archive.
    outcome.closedClean = archive.closeCurrentEntry();
    if (outcome.bytesRead)
        outcome.data = buffer.substr(0, *outcome.bytesRead);
    return outcome;
}

// gtest makes a new fixture object for each test, so each one gets its own folder_, which lives
// until the test ends.
class ZipArchiveTest : public ::testing::Test {
protected:
    std::string pathOf(const std::string& name) const { return folder_.path() + "/" + name; }

    // Tests that loop use the default name again for each case, so an archive must be opened after
    // the write that belongs to it.
    std::string write(const ZipBuilder& builder, const std::string& name = "test.zip") const
    {
        const std::string path = pathOf(name);
        // An ASSERT cannot stand in a function that returns a value, so a failed write is recorded
        // here and the path is returned all the same.
        EXPECT_TRUE(builder.writeTo(path));
        return path;
    }

private:
    testsupport::TemporaryFolder folder_;
};

// Compares the listing with the order of adding, then reads each entry back by its name. Names
// with parent steps, a leading slash, backslashes or UTF-8 bytes are expected back unchanged.
TEST_F(ZipArchiveTest, EntriesComeBackInOrderWithNamesSizesAndData)
{
    const std::string picture = testsupport::jpegBytes(64, 48);
    const std::string text = sampleData(20000);
    struct Expected {
        std::string name;
        std::string data;
        ZipBuilder::Method method;
        bool directory;
    };
    const std::vector<Expected> expected = {
        {"b.jpg", picture, ZipBuilder::Method::Stored, false},
        {"a.txt", text, ZipBuilder::Method::Deflated, false},
        {"thumbs/", "", ZipBuilder::Method::Stored, true},
        {"thumbs/empty.txt", "", ZipBuilder::Method::Deflated, false},
        {"../x.png", "up", ZipBuilder::Method::Deflated, false},
        {"/tmp/x.png", "absolute", ZipBuilder::Method::Stored, false},
        {"a\\..\\x.png", "backslashes", ZipBuilder::Method::Deflated, false},
        {"caf\xC3\xA9 \xE2\x9C\x93.jpg", "unicode", ZipBuilder::Method::Stored, false},
    };
    ZipBuilder builder;
    for (const auto& entry : expected) {
        // The folder is added without its slash, while the listing is expected to show "thumbs/".
        // The name is fixed here, so another directory in the table would need this branch
        // changed.
        if (entry.directory)
            builder.addFolder("thumbs");
        else
            builder.add(entry.name, entry.data, entry.method);
    }
    auto archive = ZipArchive::open(write(builder));
    ASSERT_TRUE(archive);

    const auto entries = archive->entries();
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE(expected[index].name);
        EXPECT_EQ(entries[index].name, expected[index].name);
        EXPECT_EQ(entries[index].uncompressedSize, expected[index].data.size());
        EXPECT_EQ(entries[index].isDirectory, expected[index].directory);
        EXPECT_FALSE(entries[index].isEncrypted);
        EXPECT_FALSE(entries[index].isSymbolicLink);
        // Stored data keeps its size, so both sizes must agree. Nothing similar is asked of
        // deflated entries here, because very short data such as "up" can grow when deflated.
        if (expected[index].method == ZipBuilder::Method::Stored) {
            EXPECT_EQ(entries[index].compressedSize, expected[index].data.size());
        }
        // The zip format numbers stored data 0 and deflated data 8.
        EXPECT_EQ(entries[index].compressionMethod, expected[index].method == ZipBuilder::Method::Stored ? 0 : 8);
        const auto outcome = readAsTheAppReads(*archive, expected[index].name);
        EXPECT_TRUE(outcome.opened);
        EXPECT_TRUE(outcome.closedClean);
        EXPECT_EQ(outcome.data, expected[index].data);
    }
    // Index 1 is a.txt, whose 20000 characters are long and repetitive enough that deflating has
    // to shrink them.
    EXPECT_LT(entries[1].compressedSize, text.size());
}

TEST_F(ZipArchiveTest, ReadsInPiecesAndStopsAtTheEnd)
{
    const std::string text = sampleData(50000);
    auto archive = ZipArchive::open(write(ZipBuilder().add("a.txt", text)));
    ASSERT_TRUE(archive);
    ASSERT_TRUE(archive->locate("a.txt"));
    ASSERT_TRUE(archive->openCurrentEntry());
    std::string read;
    char piece[4096];
    for (;;) {
        // If each call fills the piece, 50000 bytes take twelve reads of 4096, one of 848 and a
        // last one that returns 0.
        const auto count = archive->readCurrentEntry(piece, sizeof piece);
        // An empty result is a failure and 0 is the end of the data, so failure is ruled out
        // before the count is used.
        ASSERT_TRUE(count);
        if (*count == 0)
            break;
        read.append(piece, *count);
    }
    EXPECT_TRUE(archive->closeCurrentEntry());
    EXPECT_EQ(read, text);
}

TEST_F(ZipArchiveTest, LocateIsCaseSensitiveAndFindsTheFirstOfDuplicates)
{
    const std::string longName = std::string(300, 'n') + ".jpg"; // past minizip's own 256-byte name limit
    auto archive = ZipArchive::open(write(ZipBuilder()
                                              .add("Photo.jpg", "upper")
                                              .add("photo.jpg", "first")
                                              .add("photo.jpg", "second")
                                              .add(longName, "long")));
    ASSERT_TRUE(archive);
    // Both entries named photo.jpg are listed, although locate can reach only the first of them.
    EXPECT_EQ(archive->entries().size(), 4u);
    EXPECT_EQ(readAsTheAppReads(*archive, "photo.jpg").data, "first");
    EXPECT_EQ(readAsTheAppReads(*archive, "Photo.jpg").data, "upper");
    EXPECT_EQ(readAsTheAppReads(*archive, longName).data, "long");
    EXPECT_FALSE(archive->locate("PHOTO.JPG"));
    EXPECT_FALSE(archive->locate("photo"));
    // This is the long name without its extension. A lookup that compared only the first 256
    // characters would wrongly find it.
    EXPECT_FALSE(archive->locate(std::string(300, 'n')));
}

TEST_F(ZipArchiveTest, DamagedEntriesAreReportedWhenReadAsTheAppReads)
{
    const std::string data = sampleData(20000);
    // The declared sizes below are worked out from this: 20000 becomes 19900, 20100 or 0.
    const auto size = static_cast<std::uint32_t>(data.size());
    struct Damage {
        const char* what;
        ZipBuilder::Method method;
        // Changes the archive already on disk and returns whether it could. The result is
        // asserted, so a case whose damage did not take is not mistaken for a passed one.
        std::function<bool(const std::string&)> apply;
    };
    const std::vector<Damage> damages = {
        {"stored, a flipped byte", ZipBuilder::Method::Stored,
         [](const std::string& path) { return ZipBuilder::corruptEntryData(path, "a.txt"); }},
        {"deflated, a flipped byte", ZipBuilder::Method::Deflated,
         [](const std::string& path) { return ZipBuilder::corruptEntryData(path, "a.txt"); }},
        {"stored, declared smaller", ZipBuilder::Method::Stored,
         [size](const std::string& path) { return ZipBuilder::setDeclaredSize(path, "a.txt", size - 100); }},
        {"deflated, declared smaller", ZipBuilder::Method::Deflated,
         [size](const std::string& path) { return ZipBuilder::setDeclaredSize(path, "a.txt", size - 100); }},
        {"stored, declared larger", ZipBuilder::Method::Stored,
         [size](const std::string& path) { return ZipBuilder::setDeclaredSize(path, "a.txt", size + 100); }},
        {"deflated, declared larger", ZipBuilder::Method::Deflated,
         [size](const std::string& path) { return ZipBuilder::setDeclaredSize(path, "a.txt", size + 100); }},
        {"deflated, declared empty", ZipBuilder::Method::Deflated,
         [](const std::string& path) { return ZipBuilder::setDeclaredSize(path, "a.txt", 0); }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Each case starts from a newly written archive, so the damage of one case does not carry
        // over into the next.
        const std::string path = write(ZipBuilder().add("sound.txt", data).add("a.txt", data, damage.method));
        ASSERT_TRUE(damage.apply(path));
        auto archive = ZipArchive::open(path);
        ASSERT_TRUE(archive);
        const auto outcome = readAsTheAppReads(*archive, "a.txt");
        // The damage must not stop the entry from opening; it is to show in the read or in the
        // close.
        EXPECT_TRUE(outcome.opened);
        // Either step may notice the damage. A flipped byte in stored data, for example, can be
        // read in full and still fail the checksum when the entry is closed, so a caller has to
        // look at both results.
        EXPECT_FALSE(outcome.bytesRead && outcome.closedClean);
        // The damage stays with its entry.
        EXPECT_TRUE(readAsTheAppReads(*archive, "sound.txt").closedClean);
    }
}

TEST_F(ZipArchiveTest, EncryptedEntriesDoNotOpen)
{
    ZipBuilder builder;
    // Both methods are tried, so the refusal is shown not to depend on how the encrypted data was
    // packed.
    for (const auto method : {ZipBuilder::Method::Stored, ZipBuilder::Method::Deflated}) {
        ZipBuilder::Entry secret;
        secret.name = method == ZipBuilder::Method::Stored ? "stored.txt" : "deflated.txt";
        secret.data = sampleData(1000);
        secret.method = method;
        secret.password = "password";
        builder.addEntry(secret);
    }
    auto archive = ZipArchive::open(write(builder.add("open.txt", "plain")));
    ASSERT_TRUE(archive);
    const auto entries = archive->entries();
    ASSERT_EQ(entries.size(), 3u);
    for (const std::string name : {"stored.txt", "deflated.txt"}) {
        SCOPED_TRACE(name);
        // An encrypted entry can still be located; only opening it is refused.
        ASSERT_TRUE(archive->locate(name));
        EXPECT_FALSE(archive->openCurrentEntry());
        // With no entry open the read gives an empty result and not a count of 0, even when
        // nothing is asked for.
        EXPECT_FALSE(archive->readCurrentEntry(nullptr, 0));
        EXPECT_FALSE(archive->closeCurrentEntry());
    }
    // The builder added stored.txt, deflated.txt and open.txt in that order, and the listing keeps
    // it.
    EXPECT_TRUE(entries[0].isEncrypted);
    EXPECT_TRUE(entries[1].isEncrypted);
    EXPECT_FALSE(entries[2].isEncrypted);
    // The refused opens must leave the archive able to read its other entries.
    EXPECT_EQ(readAsTheAppReads(*archive, "open.txt").data, "plain");
}

// This minizip has no bzip2 and would pass a method-12 entry's compressed bytes off as its data.
TEST_F(ZipArchiveTest, EntriesOfOtherCompressionMethodsDoNotOpen)
{
    for (const std::uint16_t method : {12, 14, 99}) {
        SCOPED_TRACE(method);
        // The entry holds 1000 plain stored bytes and is then relabelled, so its data is intact
        // and the refusal has to come from the method number alone.
        const std::string path = write(ZipBuilder()
                                           .add("other.txt", sampleData(1000), ZipBuilder::Method::Stored)
                                           .add("sound.txt", "sound"));
        ASSERT_TRUE(ZipBuilder::setCompressionMethod(path, "other.txt", method));
        auto archive = ZipArchive::open(path);
        ASSERT_TRUE(archive);
        // The listing shows the number as it stands in the archive, even for a method that cannot
        // be opened.
        EXPECT_EQ(archive->entries().at(0).compressionMethod, method);
        ASSERT_TRUE(archive->locate("other.txt"));
        EXPECT_FALSE(archive->openCurrentEntry());
        EXPECT_FALSE(archive->closeCurrentEntry());
        EXPECT_EQ(readAsTheAppReads(*archive, "sound.txt").data, "sound");
    }
}

TEST_F(ZipArchiveTest, SymbolicLinksAreFlagged)
{
    ZipBuilder::Entry link;
    link.name = "link.jpg";
    link.data = "/etc/passwd";
    link.symbolicLink = true;
    auto archive = ZipArchive::open(write(ZipBuilder().addEntry(link).add("plain.jpg", "x")));
    ASSERT_TRUE(archive);
    const auto entries = archive->entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].isSymbolicLink);
    // A link's data is the path it points to, so its size is the length of that path, here 11
    // bytes.
    EXPECT_EQ(entries[0].uncompressedSize, link.data.size());
    EXPECT_FALSE(entries[1].isSymbolicLink);
}

TEST_F(ZipArchiveTest, WhatIsNoWholeArchiveDoesNotOpen)
{
    const std::string archiveBytes = ZipBuilder().add("a.txt", sampleData(20000)).add("b.txt", "b").bytes();
    ASSERT_FALSE(archiveBytes.empty());
    // A zip file keeps its central directory at the end. The first half therefore lacks it, while
    // the second half still has it but has lost the start of a.txt.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"portal.zip", "<html><body>Please log in</body></html>"},
        {"empty.zip", ""},
        {"half.zip", archiveBytes.substr(0, archiveBytes.size() / 2)},
        {"headless.zip", archiveBytes.substr(archiveBytes.size() / 2)},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        testsupport::writeFile(pathOf(name), bytes);
        auto archive = ZipArchive::open(pathOf(name));
        if (!archive)
            continue;
        // Opening may succeed where the directory survived; reading must then fail, not crash.
        const auto outcome = readAsTheAppReads(*archive, "a.txt");
        // It is enough that one of the three steps fails, wherever the loss is noticed.
        EXPECT_FALSE(outcome.opened && outcome.bytesRead && outcome.closedClean);
    }
    EXPECT_FALSE(ZipArchive::open(pathOf("missing.zip")));
    // An empty name gives the folder's own path with a slash at the end, so this tries to open a
    // directory as an archive.
    EXPECT_FALSE(ZipArchive::open(pathOf("")));
}

// A directory that breaks off would otherwise list short and pass for a whole, smaller archive.
TEST_F(ZipArchiveTest, DamagedCentralDirectoryDoesNotOpen)
{
    // The first, middle and last headers are damaged in turn. With the last one, a walk has
    // already passed two good entries and could take the archive for a shorter one.
    for (const std::string damaged : {"a.txt", "b.txt", "c.txt"}) {
        SCOPED_TRACE(damaged);
        const std::string path = write(ZipBuilder().add("a.txt", "a").add("b.txt", "b").add("c.txt", "c"));
        ASSERT_TRUE(ZipBuilder::corruptCentralHeader(path, damaged));
        EXPECT_FALSE(ZipArchive::open(path));
    }
}

// With a count of exactly 0xffff (its guard for counts that overflowed) minizip's walk does not stop
// by itself after the last entry: such an archive is still whole.
TEST_F(ZipArchiveTest, ArchiveOfTheLargestSixteenBitCountOpens)
{
    ZipBuilder builder;
    // Adds 65535 entries named 0 to 65534, so the last name is one less than the count. They are
    // stored and empty, which keeps the archive small.
    for (int index = 0; index < 0xffff; ++index)
        builder.add(std::to_string(index), "", ZipBuilder::Method::Stored);
    auto archive = ZipArchive::open(write(builder));
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->entries().size(), 0xffffu);
    EXPECT_TRUE(archive->locate("65534"));
}

TEST_F(ZipArchiveTest, CallsOutOfTurnFailQuietly)
{
    auto archive = ZipArchive::open(write(ZipBuilder().add("a.txt", "a")));
    ASSERT_TRUE(archive);
    char byte = 0;
    // Nothing has been located or opened yet, so both calls must report failure.
    EXPECT_FALSE(archive->readCurrentEntry(&byte, 1));
    EXPECT_FALSE(archive->closeCurrentEntry());
    // The listing is the one made at open: asking for it leaves an open entry's read going.
    ASSERT_TRUE(archive->locate("a.txt"));
    ASSERT_TRUE(archive->openCurrentEntry());
    EXPECT_EQ(archive->entries().size(), 1u);
    // The result is an optional, and comparing it with 1 also fails when it is empty.
    EXPECT_EQ(archive->readCurrentEntry(&byte, 1), 1u);
    EXPECT_EQ(byte, 'a');
    EXPECT_TRUE(archive->closeCurrentEntry());

    // There is no new locate here: closing an entry leaves it the current one, so it can be opened
    // again.
    ASSERT_TRUE(archive->openCurrentEntry());
    // The archive is closed while an entry is still open, and then a second time; neither may
    // crash, and afterwards the archive acts as an empty one.
    archive->close();
    archive->close();
    EXPECT_TRUE(archive->entries().empty());
    EXPECT_FALSE(archive->locate("a.txt"));
    EXPECT_FALSE(archive->openCurrentEntry());
}

// The application locates every entry it unpacks: one pass over the directory must serve them all.
TEST_F(ZipArchiveTest, TenThousandEntriesListAndLocate)
{
    ZipBuilder builder;
    for (int index = 0; index < 10000; ++index)
        builder.add("pictures/" + std::to_string(index) + ".jpg", std::to_string(index), ZipBuilder::Method::Stored);
    auto archive = ZipArchive::open(write(builder));
    ASSERT_TRUE(archive);
    const auto entries = archive->entries();
    ASSERT_EQ(entries.size(), 10000u);
    EXPECT_EQ(entries.back().name, "pictures/9999.jpg");
    // A locate that walked the directory from its start each time would visit about 50 million
    // entries here, 5000 on average for each of 10000 names. No time limit is set, so that would
    // show as a long run and not as a failed check.
    for (const auto& entry : entries)
        ASSERT_TRUE(archive->locate(entry.name)) << entry.name;
    // Reading the last entry and then the first shows that entries need not be read in directory
    // order.
    EXPECT_EQ(readAsTheAppReads(*archive, "pictures/9999.jpg").data, "9999");
    EXPECT_EQ(readAsTheAppReads(*archive, "pictures/0.jpg").data, "0");
}

} // namespace

// Entries of every kind, opened in any order and again, never count as sharing data; two
// directory entries naming one run of data do, whichever is opened first.
TEST_F(ZipArchiveTest, OnlyEntriesSharingDataAreRefused)
{
    // Empty entries and a folder lie between those with data, so a check for shared data also
    // meets entries that have no content of their own.
    const std::string path = write(ZipBuilder()
                                       .add("deflated.txt", sampleData(3000))
                                       .add("stored.txt", sampleData(500), ZipBuilder::Method::Stored)
                                       .add("empty-stored.txt", "", ZipBuilder::Method::Stored)
                                       .add("empty-deflated.txt", "")
                                       .addFolder("folder")
                                       .add("last.txt", sampleData(40)));
    auto archive = ZipArchive::open(path);
    ASSERT_TRUE(archive);
    // The order differs from the archive's, and last.txt and deflated.txt come twice, because
    // opening an entry again must not count as sharing data with itself.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"last.txt", sampleData(40)},  {"empty-deflated.txt", ""}, {"empty-stored.txt", ""},
        {"stored.txt", sampleData(500)}, {"deflated.txt", sampleData(3000)}, {"last.txt", sampleData(40)},
        {"deflated.txt", sampleData(3000)}};
    for (const auto& [name, data] : expected) {
        const ReadOutcome outcome = readAsTheAppReads(*archive, name);
        EXPECT_TRUE(outcome.opened && outcome.closedClean) << name;
        EXPECT_EQ(outcome.data, data) << name;
    }

    // Two entries alike but for their names; the second's directory entry is then pointed at the
    // first's local header.
    std::string bytes = *base::FileManager::contentsAtPath(
        write(ZipBuilder().add("a.txt", sampleData(800)).add("b.txt", sampleData(800)), "shared.zip"));
    // These four bytes begin each header of the central directory. Local headers begin with a
    // different signature, so the search passes over them.
    const std::size_t firstRecord = bytes.find("PK\x01\x02");
    const std::size_t secondRecord = bytes.find("PK\x01\x02", firstRecord + 4);
    // This covers both searches: if the first finds nothing, the second finds nothing either.
    ASSERT_NE(secondRecord, std::string::npos);
    // Bytes 42 to 45 of a central header hold the position of the entry's local header. The data
    // of both entries is equal, so sizes and checksum still fit and only the shared position can
    // give the second away.
    bytes.replace(secondRecord + 42, 4, bytes.substr(firstRecord + 42, 4));
    testsupport::writeFile(pathOf("shared.zip"), bytes);
    // The archive is opened anew for each order, because the refusal depends on which entries were
    // opened before.
    for (const auto& order : {std::pair{"a.txt", "b.txt"}, std::pair{"b.txt", "a.txt"}}) {
        auto shared = ZipArchive::open(pathOf("shared.zip"));
        ASSERT_TRUE(shared);
        EXPECT_EQ(readAsTheAppReads(*shared, order.first).data, sampleData(800)) << order.first;
        EXPECT_FALSE(readAsTheAppReads(*shared, order.second).opened) << order.second << " after " << order.first;
        // The entry that was opened first keeps its right to the data after the other has been
        // refused.
        EXPECT_TRUE(readAsTheAppReads(*shared, order.first).opened) << order.first << " again";
    }
}
