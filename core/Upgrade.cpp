/*
 * Compares the stored version stamp with the current one and, run as an operation, moves it on and
 * saves it.
 */
#include "core/Upgrade.h"

#include "core/AppPreference.h"
#include "platform/base/Log.h"

bool Upgrade::isNeedUpgrade()
{
    auto version = AppPreference::sharedAppPreference().getValue(kVersionKey);
    // Any difference counts, so a missing stamp needs the upgrade and so would "1.2.0".
    return !version || version->string() != kCurrentVersion;
}

void Upgrade::main()
{
    pref = &AppPreference::sharedAppPreference();
    auto version = pref->getValue(kVersionKey);
    if (version && version->string() == "1.0.0")
        upgradeFrom100To110();
    // Stamped on every path, also when no stamp existed.
    pref->putValue(kCurrentVersion, kVersionKey);
    pref->save();
}

void Upgrade::upgradeFrom100To110()
{
    // Data version 1.1.0 changed no file, folder or table; only the stamp moves on.
    if (!pref)
        pref = &AppPreference::sharedAppPreference();
    pref->putValue(kCurrentVersion, kVersionKey);
}
