/*
 * Answers where documents, pictures and configuration live: a folder set by the host if there is
 * one, otherwise a place worked out from Qt's standard locations. The settings are shared by the
 * whole process behind one mutex, and the getters return copies, so calls may come from different
 * threads. Nothing here creates a folder.
 */
#include "platform/base/StandardPaths.h"

#include "platform/base/Path.h"

#include <QStandardPaths>
#include <mutex>

namespace base {

namespace {

// An empty folder means that none was set, so setting an empty path brings the default back.
struct Folders {
    std::mutex mutex;
    std::string applicationName = "application";
    std::string documents;
    std::string pictures;
    std::string configuration;
};

Folders& folders()
{
    static Folders shared;
    return shared;
}

std::string writableLocation(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location).toStdString();
}

} // namespace

void StandardPaths::setApplicationName(const std::string& name)
{
    std::lock_guard lock(folders().mutex);
    folders().applicationName = name;
}

std::string StandardPaths::applicationName()
{
    std::lock_guard lock(folders().mutex);
    return folders().applicationName;
}

std::string StandardPaths::documentsDirectory()
{
    std::lock_guard lock(folders().mutex);
    if (!folders().documents.empty())
        return folders().documents;
    // Worked out afresh on each call, so a later change of application name moves the default but
    // not a folder that was set.
    std::string dataHome = writableLocation(QStandardPaths::GenericDataLocation);
    // With the initial name this is "application/Documents" below the data location.
    return Path::join(Path::join(dataHome, folders().applicationName), "Documents");
}

void StandardPaths::setDocumentsDirectory(const std::string& path)
{
    std::lock_guard lock(folders().mutex);
    folders().documents = path;
}

std::string StandardPaths::picturesDirectory()
{
    std::lock_guard lock(folders().mutex);
    if (!folders().pictures.empty())
        return folders().pictures;
    // The user's own pictures folder, without the application name.
    return writableLocation(QStandardPaths::PicturesLocation);
}

void StandardPaths::setPicturesDirectory(const std::string& path)
{
    std::lock_guard lock(folders().mutex);
    folders().pictures = path;
}

std::string StandardPaths::configurationDirectory()
{
    std::lock_guard lock(folders().mutex);
    if (!folders().configuration.empty())
        return folders().configuration;
    return Path::join(writableLocation(QStandardPaths::GenericConfigLocation), folders().applicationName);
}

void StandardPaths::setConfigurationDirectory(const std::string& path)
{
    std::lock_guard lock(folders().mutex);
    folders().configuration = path;
}

} // namespace base
