#pragma once

#include "packages/Package.h"

#include <vector>

class DBManager;

// Remembers which packages are installed on this device, in the "packages" table.
class PackageService {
public:
    static PackageService& sharedPackageService();

    // Appends one row; the record's packageID stays as it is.
    void savePackage(const Package& package);
    // Every row in table order; NULL texts read as empty texts.
    std::vector<Package> allSavedPackages() const;

private:
    PackageService();

    DBManager* dbMgr;
};
