/*
 * Covers the quoted key and value text format, what it refuses, and how a bundle picks a table and
 * a string from it. The same parse call also takes a property list dictionary. A table's lookup
 * gives nothing for an absent key, while the bundle answers with the key itself.
 */
#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "platform/base/PropertyList.h"
#include "platform/base/StringTable.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"

using base::StringTable;

TEST(StringTableTest, ReadsTheTextFormat)
{
    // A raw string, so the parser sees the backslashes as typed: in "quote", \\n is an escaped
    // backslash and then the letter n, not a line break.
    auto table = StringTable::parse(R"(
/* A block comment
   over lines */
"main.button.save" = "Save";   // a line comment
"quote" = "She said \"hi\"\\n";
"lines" = "one\ntwo\ttab";
"unicode" = "caf\U00E9";
"empty" = "";
"dup" = "first";
"dup" = "last";
)");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->lookup("main.button.save"), "Save");
    EXPECT_EQ(table->lookup("quote"), "She said \"hi\"\\n");
    EXPECT_EQ(table->lookup("lines"), "one\ntwo\ttab");
    EXPECT_EQ(table->lookup("unicode"), "caf\xC3\xA9");
    // An empty value is found and empty, which differs from a missing key.
    EXPECT_EQ(table->lookup("empty"), "");
    EXPECT_EQ(table->lookup("dup"), "last");
    EXPECT_EQ(table->lookup("missing"), std::nullopt);
}

TEST(StringTableTest, RefusesBrokenText)
{
    // In order: no semicolon, no equals sign, an unclosed key, an open comment, an unquoted key,
    // two hex digits instead of four, a lone surrogate, and text that ends within an escape.
    for (const char* text : {"\"key\" = \"value\"", "\"key\" \"value\";", "\"key = \"value\";", "/* open",
                             "key = \"value\";", "\"k\" = \"\\U12\";", "\"k\" = \"\\UD800\";", "\"k\" = \"x\\"}) {
        EXPECT_EQ(StringTable::parse(text).has_value(), false) << text;
    }
    // Empty text is a table without entries, not an error.
    EXPECT_EQ(StringTable::parse("")->size(), 0u);
}

TEST(StringTableTest, AcceptsAPropertyListDictionary)
{
    auto xml = base::PropertyList::xmlData(base::PropertyDictionary{{"a", "A"}, {"n", 3}});
    auto table = StringTable::parse(*xml);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->lookup("a"), "A");
    // The number is left out, not turned into text, and the string entry still loads.
    EXPECT_EQ(table->lookup("n"), std::nullopt);
}

TEST(BundleTest, LocalizedStringPrefersTheLanguageFolderAndFallsBackToTheKey)
{
    testsupport::TemporaryFolder bundle;
    base::FileManager::createDirectory(bundle.path() + "/en.lproj", true);
    testsupport::writeFile(bundle.path() + "/en.lproj/Localizable.strings", "\"save\" = \"Save\";");
    // The same key has a different value in each file, so the result tells which file was read.
    testsupport::writeFile(bundle.path() + "/Localizable.strings", "\"save\" = \"base\"; \"only\" = \"x\";");
    testsupport::writeFile(bundle.path() + "/Other.strings", "\"save\" = \"other\";");
    base::Bundle& main = base::Bundle::mainBundle();
    main.setResourcePath(bundle.path());
    EXPECT_EQ(main.localizedString("save"), "Save");
    EXPECT_EQ(main.localizedString("only"), "only"); // the first table found is the table
    EXPECT_EQ(main.localizedString("save", "Other"), "other");
    EXPECT_EQ(main.localizedString("missing.key"), "missing.key");
    // No such file was written; the path is built all the same.
    EXPECT_EQ(main.pathForResource("pref.plist"), bundle.path() + "/pref.plist");
}
