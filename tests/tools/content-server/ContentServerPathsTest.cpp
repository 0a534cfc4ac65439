/*
 * Checks which request paths the content server answers, with what bytes and headers, and how it
 * builds the package list. Each test lays out files in the fixture's folder while the server runs,
 * then asks over HTTP, so the answers show the folder as it is at that moment. The client sends
 * paths unencoded, which lets escapes and dot segments reach the server as written. Refused paths
 * mostly point at files that do exist, so that a 404 shows the path being turned down and not just
 * an absent file.
 */
#include "ContentServerFixture.h"
#include "tests/support/TestPictures.h"
#include "tools/content-server/PackageList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using testsupport::ContentServerFixture;

class ContentServerPathsTest : public ContentServerFixture {
protected:
    // [filename, size] of each listed package, in order.
    static std::vector<std::pair<std::string, std::string>> listed(const std::string& list)
    {
        // Text that is no JSON array gives an empty result, and a size that is not a string reads
        // as empty, so either fails the comparison with the expected list.
        std::vector<std::pair<std::string, std::string>> packages;
        for (const auto& value : QJsonDocument::fromJson(QByteArray::fromStdString(list)).array()) {
            QJsonObject object = value.toObject();
            packages.emplace_back(object["filename"].toString().toStdString(), object["size"].toString().toStdString());
        }
        return packages;
    }
};

TEST_F(ContentServerPathsTest, ListIsBuiltFromTheMetadataInItsOrderForPackagesThatAreThere)
{
    // Four of the seven entries are expected in the list. The others drop out for three separate
    // reasons: no archive, a name that leaves its folder, and a type that is not known.
    writeFile("pindrel/resources/packages.json", R"([
        {"filename": "c.zip", "description": "Both classes", "type": 3},
        {"filename": "a.zip", "description": "Double density only", "type": 1},
        {"filename": "missing.zip", "description": "No file", "type": 1},
        {"filename": "b.zip", "description": "Single density only", "type": 2},
        {"filename": "sized.zip", "description": "Its own size text", "type": 2, "size": "3 MB"},
        {"filename": "../x.zip", "description": "Outside its folder", "type": 1},
        {"filename": "odd.zip", "description": "Unknown type", "type": 7}
    ])");
    // With an archive in both folders the retina one gives the size: 2'000'000 bytes read "2.0
    // MB", where the phone's 1'000 would read "1 KB".
    writeFile("pindrel/resources/iphone_retina/c.zip", std::string(2'000'000, 'r'));
    writeFile("pindrel/resources/iphone/c.zip", std::string(1'000, 'p'));
    writeFile("pindrel/resources/iphone_retina/a.zip", std::string(1'234'567, 'a'));
    // There is no retina archive for this one, so the size comes from the phone's: "850 KB".
    writeFile("pindrel/resources/iphone/b.zip", std::string(850'000, 'b'));
    // One byte would read "1 KB"; the size text in the metadata takes precedence.
    writeFile("pindrel/resources/iphone/sized.zip", "z");
    // Lies where "../x.zip" leads from either class folder, so that entry is left out for its name
    // and not for want of a file.
    writeFile("pindrel/resources/x.zip", "x");
    // Likewise present, so only the type can keep odd.zip out.
    writeFile("pindrel/resources/iphone/odd.zip", "o");

    auto answer = client().Get("//pindrel/resources/get_res_lists.php");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json; charset=utf-8");
    using Listed = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(listed(answer->body),
              (Listed{{"c.zip", "2.0 MB"}, {"a.zip", "1.2 MB"}, {"b.zip", "850 KB"}, {"sized.zip", "3 MB"}}));
    auto first = QJsonDocument::fromJson(QByteArray::fromStdString(answer->body)).array().first().toObject();
    EXPECT_EQ(first["description"].toString(), "Both classes");
    EXPECT_EQ(first["type"].toInt(), 3);

    // Built on every request: a package whose file arrives is listed at once.
    writeFile("pindrel/resources/iphone/missing.zip", std::string(4'000, 'm'));
    // Index 2 is the package's place in the metadata, after c.zip and a.zip and ahead of b.zip; it
    // is not appended. at() throws if the list is too short.
    EXPECT_EQ(listed(server().packageList()).at(2), (std::pair<std::string, std::string>{"missing.zip", "4 KB"}));
}

TEST_F(ContentServerPathsTest, SizesReadInDecimalUnits)
{
    // The edges of the rounding: a single byte still reads 1 KB, 999'499 rounds down to 999 KB,
    // and 999'600 would round to 1000 KB and so moves on to 1.0 MB. 1'250'000 lies exactly between
    // two tenths and reads 1.2 MB.
    const struct {
        std::uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 KB"},         {1, "1 KB"},          {850'000, "850 KB"},       {999'499, "999 KB"},
        {999'600, "1.0 MB"}, {1'250'000, "1.2 MB"}, {14'960'000, "15.0 MB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(contentserver::PackageList::sizeText(c.bytes), c.text) << c.bytes << " bytes";
}

TEST_F(ContentServerPathsTest, StaticListIsServedAsItIs)
{
    // With this metadata and its archive a list could be built, so getting the page back shows
    // that the file takes precedence.
    writeFile("pindrel/resources/packages.json", R"([{"filename": "a.zip", "description": "A", "type": 1}])");
    writeFile("pindrel/resources/iphone/a.zip", "a");
    // Not JSON, so the file must pass through unparsed, while the content type still says JSON.
    const std::string odd = "<html>a captive portal's page</html>";
    writeFile("pindrel/resources/get_res_lists.php", odd);

    auto answer = client().Get("//pindrel/resources/get_res_lists.php");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, odd);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(server().packageList(), odd);
}

TEST_F(ContentServerPathsTest, PackagesAdsAndHelpAreServedWithTheirLengthAndType)
{
    // The first two requests carry escapes that must be decoded to find the file: %20 for a space,
    // %26 for an ampersand. One and two leading slashes both occur.
    const struct {
        const char* request;
        const char* file;
        const char* type;
    } cases[] = {
        {"//pindrel/resources/iphone_retina/night%20sky.zip", "pindrel/resources/iphone_retina/night sky.zip",
         "application/zip"},
        {"//pindrel/resources/iphone/paper%26ink.zip", "pindrel/resources/iphone/paper&ink.zip", "application/zip"},
        {"/pindrel/resources/iphone/plain.zip", "pindrel/resources/iphone/plain.zip", "application/zip"},
        {"/ads/Pindrel.zip", "ads/Pindrel.zip", "application/zip"},
        {"/pindrel/help/iphone/help_main.php", "pindrel/help/iphone/help_main.php", "text/html; charset=utf-8"},
        {"/pindrel/help/iphone/help.css", "pindrel/help/iphone/help.css", "text/css; charset=utf-8"},
        {"/pindrel/help/iphone/pictures/toolbar.png", "pindrel/help/iphone/pictures/toolbar.png", "image/png"},
    };
    std::size_t length = 70'000; // more than one chunk
    for (const auto& c : cases) {
        // Each case is one byte longer than the last (70'000, 70'001 and so on), so a body served
        // for the wrong path differs at least in length.
        std::string bytes = patternOfLength(length++);
        writeFile(c.file, bytes);
        auto get = client().Get(c.request);
        ASSERT_TRUE(get) << c.request;
        EXPECT_EQ(get->status, 200) << c.request;
        EXPECT_TRUE(get->body == bytes) << c.request;
        EXPECT_EQ(get->get_header_value("Content-Type"), c.type) << c.request;

        // HEAD must report the length GET would send, without the body.
        auto head = client().Head(c.request);
        ASSERT_TRUE(head) << c.request;
        EXPECT_EQ(head->status, 200) << c.request;
        EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(bytes.size())) << c.request;
        EXPECT_TRUE(head->body.empty()) << c.request;
    }
}

TEST_F(ContentServerPathsTest, AnythingElseIsNotFound)
{
    // Lies inside the content folder but outside the folders that are served, and its text is what
    // the loop below searches the answers for.
    writeFile("secret.txt", "secret");
    writeFile("pindrel/resources/packages.json", "[]");
    writeFile("pindrel/resources/ipad/a.zip", "a");
    writeFile("pindrel/resources/iphone/a.zip", "a");
    writeFile("ads/more/b.zip", "b");
    // Three steps up from iphone lead to the content folder itself, where secret.txt is. The
    // escaped forms hide the dots, the slashes (%2F) or backslashes (%5C). The iphone_retina one
    // leads to an archive that is served under its plain path, yet is refused. A name cut at %00
    // would be a.zip, and the last two escapes are malformed.
    const char* requests[] = {
        "/",
        "/secret.txt",
        "/pindrel/resources/packages.json",
        "/pindrel/resources/iphone/",
        "/pindrel/resources/iphone/missing.zip",
        "/pindrel/resources/ipad/a.zip",
        "/ads/more/b.zip",
        "/pindrel/help/",
        // Escapes and names that would leave the folder they are asked in.
        "/pindrel/resources/iphone/../../../secret.txt",
        "/pindrel/resources/iphone/%2e%2e/%2e%2e/%2E%2E/secret.txt",
        "/pindrel/resources/iphone/..%2F..%2F..%2Fsecret.txt",
        "/pindrel/resources/iphone_retina/..%2Fiphone%2Fa.zip",
        "/pindrel/resources/iphone/..%5C..%5C..%5Csecret.txt",
        "/pindrel/resources/iphone/a.zip%00.txt",
        "/pindrel/resources/iphone/%zz.zip",
        "/pindrel/resources/iphone/a.zip%",
    };
    for (const char* request : requests) {
        auto answer = client().Get(request);
        // A refusal has to be a proper answer; a dropped connection fails here.
        ASSERT_TRUE(answer) << request;
        EXPECT_EQ(answer->status, 404) << request;
        EXPECT_EQ(answer->body.find("secret"), std::string::npos) << request;
    }
    // GET serves this very path, so the 404 is due to the method alone.
    auto post = client().Post("/pindrel/resources/iphone/a.zip", "x", "text/plain");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 404);
}

TEST_F(ContentServerPathsTest, SymbolicLinksLeadingOutOfTheFolderReachNothing)
{
    // Declared in the test so that the link targets exist until the last request is done.
    testsupport::TemporaryFolder outside;
    const std::string secret = "secret outside the content folder";
    // Named like files the server would serve, so that only where the links lead can make the
    // difference.
    for (const char* name : {"secret.zip", "get_res_lists.php", "help_main.php"})
        testsupport::writeFile(outside.path() + "/" + name, secret);
    writeFile("pindrel/resources/iphone_retina/real.zip", "inside");
    // Creating a link does not create its parent folders, so they have to be there first.
    std::filesystem::create_directories(root() + "/pindrel/resources/iphone");
    writeFile("pindrel/resources/packages.json", R"([
        {"filename": "link.zip", "description": "Out of the folder", "type": 1},
        {"filename": "alias.zip", "description": "Within it", "type": 1}
    ])");
    const std::string resources = root() + "/pindrel/resources";
    std::filesystem::create_symlink(outside.path() + "/secret.zip", resources + "/iphone/link.zip");
    std::filesystem::create_symlink(outside.path() + "/get_res_lists.php", resources + "/get_res_lists.php");
    std::filesystem::create_directories(root() + "/pindrel/help");
    // Here the served folder is itself the link, and the file requested in it is a regular one.
    // Checking just the last part of the path would not notice.
    std::filesystem::create_directory_symlink(outside.path(), root() + "/pindrel/help/iphone");
    std::filesystem::create_directory_symlink(outside.path(), root() + "/ads");
    // A relative target is resolved from the link's own folder, iphone, and so stays within
    // resources.
    std::filesystem::create_symlink("../iphone_retina/real.zip", resources + "/iphone/alias.zip");

    for (const char* request : {"/pindrel/resources/iphone/link.zip", "/pindrel/help/iphone/help_main.php",
                                "/ads/secret.zip"}) {
        auto answer = client().Get(request);
        ASSERT_TRUE(answer) << request;
        EXPECT_EQ(answer->status, 404) << request;
        EXPECT_EQ(answer->body.find("secret"), std::string::npos) << request;
    }
    // A link that stays inside is followed; the list is built, not taken from the linked file.
    auto alias = client().Get("/pindrel/resources/iphone/alias.zip");
    ASSERT_TRUE(alias);
    EXPECT_EQ(alias->body, "inside");
    auto list = client().Get("/pindrel/resources/get_res_lists.php");
    ASSERT_TRUE(list);
    using Listed = std::vector<std::pair<std::string, std::string>>;
    // link.zip is left out although its link resolves to a real file. alias.zip takes its size
    // from the target: the 6 bytes of "inside" read "1 KB".
    EXPECT_EQ(listed(list->body), (Listed{{"alias.zip", "1 KB"}}));
}

TEST_F(ContentServerPathsTest, RequestLogKeepsTheMethodAndThePathAsSent)
{
    writeFile("pindrel/resources/iphone/a b.zip", "ab");
    // The answers are ignored, since a request is logged whatever its outcome. Each call waits for
    // its answer, which fixes the order of the log.
    client().Get("//pindrel/resources/get_res_lists.php");
    client().Head("//pindrel/resources/iphone/a%20b.zip");
    client().Get("/apns/register_push_device.php?appid=1&token=ab");
    client().Get("/nothing");
    // The escape stays undecoded and the doubled slash is kept, but the query is cut off, so the
    // token does not appear in the log.
    EXPECT_EQ(server().requestLog(),
              (std::vector<std::string>{"GET //pindrel/resources/get_res_lists.php",
                                        "HEAD //pindrel/resources/iphone/a%20b.zip",
                                        "GET /apns/register_push_device.php", "GET /nothing"}));
}

} // namespace
