/*
 * Covers where AppPreference gets its values and when they reach the disk. A store reads
 * pref.plist from the data folder; if there is none it copies the bundle's file there, and if that
 * is missing too it starts empty. Changes stay in memory until save(), so the tests open a second
 * store to see what was really written.
 */
#include "core/AppPreference.h"
#include "platform/base/FileManager.h"
#include "platform/base/PropertyList.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"

using base::FileManager;
using base::PropertyDictionary;
using base::PropertyList;
using base::PropertyValue;
using testsupport::AppFixture;

class Preferences : public AppFixture {
protected:
    void writeBundlePreferences(const PropertyDictionary& dictionary, bool binary) const
    {
        // Either encoder can come back without data; the assertion stops the helper before the
        // dereference below.
        auto bytes = binary ? PropertyList::binaryData(dictionary) : PropertyList::xmlData(dictionary);
        ASSERT_TRUE(bytes);
        testsupport::writeFile(bundleDir() + "/pref.plist", *bytes);
    }
};

TEST_F(Preferences, FirstUseCopiesTheBundleFileInBothEncodings)
{
    for (bool binary : {false, true}) {
        // Without this the XML round would read the copy made by the binary round and never touch
        // the new bundle file.
        FileManager::removeItem(docPath());
        writeBundlePreferences({{"CURRENT_VERSION", "1.0.0"}, {"count", 3}}, binary);
        AppPreference store;
        EXPECT_TRUE(FileManager::fileExists(docPath() + "/pref.plist"));
        EXPECT_EQ(store.getValue("CURRENT_VERSION"), PropertyValue("1.0.0")) << (binary ? "binary" : "XML");
        EXPECT_EQ(store.getValue("count"), PropertyValue(3));
    }
}

TEST_F(Preferences, OnlySavedValuesReachTheNextStore)
{
    {
        // The inner scope ends this store before the next is opened, which also shows that
        // destroying a store does not save "other".
        AppPreference store;
        store.putValue("1.1.0", "CURRENT_VERSION");
        store.save();
        store.putValue("never saved", "other");
    }
    // The bundle's file changing later must not matter: the copy in the data folder is read.
    writeBundlePreferences({{"CURRENT_VERSION", "0.9"}}, false);
    AppPreference next;
    EXPECT_EQ(next.getValue("CURRENT_VERSION"), PropertyValue("1.1.0"));
    EXPECT_EQ(next.getValue("other"), std::nullopt);
}

TEST_F(Preferences, NoFileAnywhereGivesAnEmptyStoreThatSaveCreates)
{
    FileManager::removeItem(bundleDir() + "/pref.plist");
    AppPreference store;
    EXPECT_TRUE(store.prefDic().empty());
    EXPECT_EQ(store.getValue("CURRENT_VERSION"), std::nullopt);
    store.putValue("1.1.0", "CURRENT_VERSION");
    store.save();
    EXPECT_EQ(AppPreference().getValue("CURRENT_VERSION"), PropertyValue("1.1.0"));
}

TEST_F(Preferences, UnreadableFileStartsEmptyAndIsNotReplacedByTheBundleCopy)
{
    FileManager::createDirectory(docPath(), true);
    testsupport::writeFile(docPath() + "/pref.plist", "<plist><dict><key>broken");
    writeBundlePreferences({{"CURRENT_VERSION", "1.1.0"}}, false);
    AppPreference store;
    // A damaged copy still counts as present: the valid bundle file is not used in its place.
    EXPECT_TRUE(store.prefDic().empty());
}
