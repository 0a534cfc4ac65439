#pragma once

#include "platform/base/Operation.h"

class AppPreference;

// Brings the stored data to the current data version, kept under "CURRENT_VERSION".
class Upgrade : public base::Operation {
public:
    static constexpr const char* kVersionKey = "CURRENT_VERSION";
    static constexpr const char* kCurrentVersion = "1.1.0";

    static bool isNeedUpgrade();

    void main() override;
    void upgradeFrom100To110();

private:
    AppPreference* pref = nullptr;
};
