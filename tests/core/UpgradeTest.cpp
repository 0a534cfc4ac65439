/*
 * Runs the data version check and the upgrade against a table of stored versions. Each row writes
 * a preference file, reloads the shared preferences, compares the answer of isNeedUpgrade() and,
 * where needed, runs the upgrade through a queue. Every row must end with 1.1.0 stored and no
 * further upgrade due.
 */
#include "common/CommonUtils.h"
#include "core/AppPreference.h"
#include "core/Upgrade.h"
#include "platform/base/OperationQueue.h"
#include "platform/base/PropertyList.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestPictures.h"

#include <memory>
#include <optional>

using base::PropertyValue;
using testsupport::AppFixture;

class DataVersion : public AppFixture {};

TEST_F(DataVersion, UpgradeTable)
{
    struct Case {
        std::optional<PropertyValue> stored;
        bool needed;
    };
    // Anything but the exact text 1.1.0 needs the upgrade, even the higher 2.0: the versions are
    // tested for equality, not for order.
    const Case cases[] = {
        {std::nullopt, true},
        {PropertyValue("1.0.0"), true},
        {PropertyValue("1.1.0"), false},
        {PropertyValue("2.0"), true},
        {PropertyValue(110), true}, // not even text
    };
    for (const auto& c : cases) {
        base::PropertyDictionary stored;
        if (c.stored)
            stored["CURRENT_VERSION"] = *c.stored;
        ASSERT_TRUE(base::PropertyList::writeXmlFile(CommonUtils::getDocPath() + "/pref.plist", stored));
        // Without the reload the shared preferences would still hold the stamp of the row before.
        reloadSharedPreferences();

        EXPECT_EQ(Upgrade::isNeedUpgrade(), c.needed);
        if (c.needed) {
            base::OperationQueue queue;
            queue.setMaxConcurrentOperationCount(1);
            queue.addOperation(std::make_shared<Upgrade>());
            queue.waitUntilAllOperationsAreFinished();
        }
        // The stamp is in the file, not only in memory.
        EXPECT_EQ(AppPreference().getValue("CURRENT_VERSION"), PropertyValue("1.1.0"));
        EXPECT_FALSE(Upgrade::isNeedUpgrade());
    }
}
