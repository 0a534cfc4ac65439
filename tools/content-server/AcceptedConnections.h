#pragma once

namespace contentserver {

// The connections a server of this process has accepted on a port. httplib keeps an idle
// keep-alive connection, and the thread serving it, until its time-out even after the server
// stops; shutting the sockets down ends them at once (httplib still closes them itself).
class AcceptedConnections {
public:
    static void shutDown(int localPort);

private:
    static bool isAcceptedOn(int fd, int localPort);
};

} // namespace contentserver
