/*
 * Answers a registration before returning, with a token hashed from the documents folder's path;
 * the requested types are ignored.
 */
#include "platform/host/headless/HeadlessPushService.h"

#include "platform/base/StandardPaths.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace host {

void HeadlessPushService::registerForRemoteNotifications(int, Completion done)
{
    done(tokenForDataFolder(base::StandardPaths::documentsDirectory()), {});
}

// 32 bytes, as long as a phone's token.
services::DeviceToken HeadlessPushService::tokenForDataFolder(const std::string& folder)
{
    // The path's text is hashed, not what the folder holds, so two spellings of one folder give
    // two tokens.
    QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString("device:" + folder),
                                                 QCryptographicHash::Sha256);
    return services::DeviceToken(digest.toStdString());
}

} // namespace host
