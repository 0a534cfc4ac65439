// The demo content the build makes (art/demo) is what a fresh machine's content server serves:
// every package listed must download and open as the application opens it.

#include "platform/media/Image.h"
#include "platform/zip/ZipArchive.h"
#include "tools/content-server/PackageList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

// Beside the bundle in the build tree: ${CMAKE_BINARY_DIR}/content/demo.
const std::string kDemoContent = std::string(PINDREL_BUILD_BUNDLE_DIR) + "/../content/demo";

using Entries = std::map<std::string, std::string>;
using PixelSize = media::Image::PixelSize;

// Every entry of an archive, each read whole and checked against its CRC.
Entries entriesOf(const std::string& path)
{
    // Failures are recorded with EXPECT and not ASSERT, which cannot return from a function that
    // has a result. The caller therefore gets whatever could be read, down to an empty map.
    Entries entries;
    auto archive = zip::ZipArchive::open(path);
    EXPECT_TRUE(archive) << path << " is no zip archive";
    if (!archive)
        return entries;
    // Locate, open, read and close work on the archive's one current entry, so each entry is
    // finished before the next is located.
    for (const zip::ZipEntryInfo& info : archive->entries()) {
        EXPECT_TRUE(archive->locate(info.name) && archive->openCurrentEntry()) << path << ": " << info.name;
        // The buffer has the size the entry declares, so an entry that inflates to less shows up
        // as a differing read count.
        std::string data(info.uncompressedSize, '\0');
        auto read = archive->readCurrentEntry(data.data(), data.size());
        EXPECT_EQ(read, info.uncompressedSize) << path << ": " << info.name;
        // The CRC verdict comes at the close, once the whole entry has been read.
        EXPECT_TRUE(archive->closeCurrentEntry()) << path << ": " << info.name << " fails its CRC";
        // A second entry of the same name would replace the first, so the size of the map counts
        // distinct names.
        entries[info.name] = std::move(data);
    }
    return entries;
}

PixelSize pixelSizeOf(const std::string& picture)
{
    // Data whose size cannot be read gives a default PixelSize, which then fails the caller's
    // comparison under the picture's name.
    return media::Image::pixelSizeOfData(picture).value_or(PixelSize{});
}

std::string textOf(const std::string& path)
{
    // A file that cannot be opened gives an empty string. The help page test catches that with its
    // search for the heading.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

struct ListedPackage {
    std::string filename;
    int type = 0;
};

std::vector<ListedPackage> listedPackages()
{
    // The list comes straight from PackageList, with no server running. Text that is no JSON array
    // gives no packages, and an absent type reads as 0.
    std::string list = contentserver::PackageList(kDemoContent + "/pindrel/resources").built();
    std::vector<ListedPackage> packages;
    for (const auto& value : QJsonDocument::fromJson(QByteArray::fromStdString(list)).array()) {
        QJsonObject object = value.toObject();
        packages.push_back({object["filename"].toString().toStdString(), object["type"].toInt()});
    }
    return packages;
}

TEST(DemoContentTest, ListsBackgroundsFramesAndDecorationsForBothScreenClasses)
{
    ASSERT_TRUE(std::filesystem::is_directory(kDemoContent)) << kDemoContent << " is missing: build pindrel_demo_content";
    // A multiset keeps repeats, so count(1) is the number of packages of type 1 and can reach the
    // two asked for below.
    std::multiset<int> types;
    for (const auto& package : listedPackages()) {
        types.insert(package.type);
        for (const char* screenClass : {"iphone", "iphone_retina"})
            EXPECT_TRUE(std::filesystem::is_regular_file(kDemoContent + "/pindrel/resources/" + screenClass + "/" +
                                                         package.filename))
                << package.filename << " has no archive for " << screenClass;
    }
    EXPECT_GE(types.count(1), 2u);
    EXPECT_GE(types.count(2), 1u);
    EXPECT_GE(types.count(3), 1u);
}

TEST(DemoContentTest, EachArchiveHoldsWholePicturesAtTheSizesOfItsScreenClass)
{
    for (const auto& package : listedPackages()) {
        SCOPED_TRACE(package.filename);
        Entries phone = entriesOf(kDemoContent + "/pindrel/resources/iphone/" + package.filename);
        Entries retina = entriesOf(kDemoContent + "/pindrel/resources/iphone_retina/" + package.filename);
        // An empty map would let the picture loop below pass without checking anything.
        ASSERT_FALSE(phone.empty());
        std::set<std::string> names, retinaNames;
        for (const auto& [name, data] : phone)
            names.insert(name);
        for (const auto& [name, data] : retina)
            retinaNames.insert(name);
        // Both archives must hold the same names, because the loop below looks up each phone
        // picture in the retina archive by name.
        EXPECT_EQ(names, retinaNames);
        if (package.type == 1) {
            EXPECT_GE(phone.size(), 6u);
            EXPECT_LE(phone.size(), 8u);
        }
        for (const auto& [name, data] : phone) {
            SCOPED_TRACE(name);
            EXPECT_EQ(name.find('/'), std::string::npos) << "entries sit at the top level";
            EXPECT_TRUE(name.ends_with(package.type == 1 ? ".jpg" : ".png"));
            PixelSize single = pixelSizeOf(data);
            // A name the retina archive lacks is inserted here as an empty string, and its default
            // size then fails the comparison.
            PixelSize twice = pixelSizeOf(retina[name]);
            if (package.type == 3) {
                // Needed beside the doubling check: two pictures of width and height 0 would pass
                // that one, as 2 * 0 is 0.
                EXPECT_GT(single.width, 0);
                EXPECT_EQ(twice, (PixelSize{2 * single.width, 2 * single.height}));
            } else {
                EXPECT_EQ(single, (PixelSize{320, 480}));
                EXPECT_EQ(twice, (PixelSize{640, 960}));
            }
        }
        if (package.type == 3) {
            // True when at least one entry name ends in the suffix, so "yellow_note.png" counts as
            // a note.
            auto endingIn = [&](const char* suffix) {
                return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.ends_with(suffix); });
            };
            EXPECT_TRUE(endingIn("note.png")) << "a sticky note";
            EXPECT_TRUE(endingIn("bubble.png")) << "a speech bubble";
        }
    }
}

TEST(DemoContentTest, AdsArchiveHoldsThreeBannersNamedAfterStoreIdentifiers)
{
    Entries banners = entriesOf(kDemoContent + "/ads/Pindrel.zip");
    EXPECT_EQ(banners.size(), 3u);
    for (const auto& [name, data] : banners) {
        // regex_match has to cover the whole name: "123.png" passes, "a123.png" does not.
        EXPECT_TRUE(std::regex_match(name, std::regex("[0-9]+\\.png"))) << name;
        EXPECT_EQ(pixelSizeOf(data), (PixelSize{500, 100})) << name;
    }
}

TEST(DemoContentTest, HelpPageLinksOnlyWhatIsThere)
{
    std::string folder = kDemoContent + "/pindrel/help/iphone";
    std::string page = textOf(folder + "/help_main.php");
    // A page that could not be read stops here, before its lack of links is counted.
    ASSERT_NE(page.find("<h1>"), std::string::npos);
    std::regex link(R"((?:src|href)="([^"]+)\"|srcset="([^" ]+))");
    int links = 0;
    for (auto match = std::sregex_iterator(page.begin(), page.end(), link); match != std::sregex_iterator(); ++match) {
        std::string target = (*match)[1].matched ? (*match)[1].str() : (*match)[2].str();
        // Targets are resolved against the page's own folder, so a web address or a bare fragment
        // fails as well.
        EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/" + target)) << target;
        ++links;
    }
    EXPECT_GE(links, 3); // the stylesheet and the pictures
}

} // namespace
