/*
 * Looks through the machine's network interfaces and stops at the first usable one; nothing is
 * sent, so true does not mean that a particular host answers.
 */
#include "platform/host/desktop/DesktopReachability.h"

#include <QNetworkInterface>

namespace host {

bool DesktopReachability::isReachable()
{
    for (const auto& interface : QNetworkInterface::allInterfaces()) {
        auto flags = interface.flags();
        if (flags.testFlag(QNetworkInterface::IsLoopBack) || !flags.testFlag(QNetworkInterface::IsUp)
            || !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        if (!interface.addressEntries().isEmpty())
            return true;
    }
    return false;
}

} // namespace host
