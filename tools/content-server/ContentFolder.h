#pragma once

#include "tools/content-server/ConfinedFolder.h"
#include "tools/content-server/PackageList.h"
#include "tools/content-server/ResponseBody.h"

#include <optional>
#include <string>

namespace contentserver {

class RequestPath;

// A static answer: its bytes and their Content-Type.
struct Resource {
    ResponseBody body;
    std::string contentType;
};

// The content folder as the application asks for it: the package list, the packages of each screen
// class, the ads archive and the help pages. Nothing else in the folder is served, and nothing a
// symbolic link leads to outside it.
class ContentFolder {
public:
    explicit ContentFolder(std::string root);

    // Null when the path names nothing served.
    std::optional<Resource> resolve(const RequestPath& path) const;
    std::string packageList() const { return packages_.text(); }

private:
    std::optional<Resource> fileResource(const RequestPath& path, bool phpIsList) const;
    static bool isServedFolder(const RequestPath& path);
    static std::string contentTypeOf(const std::string& name, bool phpIsList);

    ConfinedFolder files_;
    PackageList packages_;
};

} // namespace contentserver
