/*
 * Relays TCP connections from a loopback port to a target port on a thread of its own. The public
 * calls reach that thread only by writing one byte to a socket pair, and it reads that byte while
 * polling the listener and every link. A cut closes all the links and closes each new connection.
 * A black hole stops watching the links and keeps new connections open unanswered. The destructor
 * stops the thread, then closes the sockets.
 */
#include "support/TcpRelay.h"

#include <utility>
#include <vector>

namespace qv::test {

namespace {

// Passes what `from` has to `to`; false when `from` has ended or either side failed.
bool pass(Socket from, Socket to) {
    // One receive per readiness, so a large transfer is passed over several turns of the loop.
    char buffer[65536];
    const long n = receive(from, buffer, sizeof buffer);
    return n > 0 && sendAll(to, buffer, n);
}

}  // namespace

TcpRelay::TcpRelay(int targetPort) : targetPort_(targetPort) {
    int port = 0;
    listening_ = listenOnLoopback(port);
    // After a failure port_ stays 0 and no thread runs; the destructor still closes whatever was
    // opened.
    if (listening_ == kNoSocket || !socketPair(wake_)) return;
    port_ = port;
    thread_ = std::thread([this] { serve(); });
}

TcpRelay::~TcpRelay() {
    if (thread_.joinable()) {
        // 's' makes serve leave its loop and close its links; join waits for that before any
        // socket is closed.
        tell('s');
        thread_.join();
    }
    for (const Socket socket : {listening_, wake_[0], wake_[1]}) closeSocket(socket);
}

void TcpRelay::tell(char what) {
    sendAll(wake_[1], &what, 1);
}

void TcpRelay::cut() {
    if (thread_.joinable()) tell('c');
}

void TcpRelay::blackHole() {
    if (thread_.joinable()) tell('b');
}

void TcpRelay::serve() {
    enum class Mode { Passing, Cut, BlackHole };
    Mode mode = Mode::Passing;
    std::vector<std::pair<Socket, Socket>> links;  // client side, server side
    std::vector<Socket> held;                      // accepted in the black hole, never answered
    const auto closeLinks = [&] {
        for (const auto& [client, server] : links) {
            closeSocket(client);
            closeSocket(server);
        }
        links.clear();
    };
    for (;;) {
        std::vector<Watched> watched{{wake_[0]}, {listening_}};
        if (mode == Mode::Passing) {
            for (const auto& [client, server] : links) {
                watched.push_back({client});
                watched.push_back({server});
            }
        }
        if (!waitForReadable(watched)) continue;
        if (watched[0].ready) {
            char what = 0;
            // A failed or short read of the wake socket also stops serving.
            if (receive(wake_[0], &what, 1) != 1 || what == 's') break;
            mode = what == 'c' ? Mode::Cut : Mode::BlackHole;
            if (mode == Mode::Cut) closeLinks();
            // Skipping the rest leaves other ready sockets unread; poll reports them again on the
            // next turn.
            continue;
        }
        if (watched[1].ready) {
            const Socket client = acceptFrom(listening_);
            const Socket server = client != kNoSocket && mode == Mode::Passing
                                      ? connectToLoopback(targetPort_)
                                      : kNoSocket;
            if (server != kNoSocket)
                links.emplace_back(client, server);
            else if (client != kNoSocket && mode == Mode::BlackHole)
                held.push_back(client);
            else
                closeSocket(client);  // after the cut a new connection ends at once
        }
        // A link accepted just now is not among the watched ones yet.
        const size_t watchedLinks = (watched.size() - 2) / 2;
        // Watched holds the wake socket, the listener, then two entries for each link, e.g. 6
        // entries give 2 links at 2–3 and 4–5; outside Passing it holds 2 entries, so 0 links.
        for (size_t i = 0; i < watchedLinks; ++i) {
            // If the client-to-server pass fails, the reverse pass is not tried and the link is
            // closed.
            const bool ok = (!watched[2 + 2 * i].ready || pass(links[i].first, links[i].second)) &&
                            (!watched[3 + 2 * i].ready || pass(links[i].second, links[i].first));
            if (ok) continue;
            closeSocket(links[i].first);
            closeSocket(links[i].second);
            // Marking in place keeps links aligned with `watched` until the loop ends.
            links[i] = {kNoSocket, kNoSocket};
        }
        std::erase(links, std::pair<Socket, Socket>{kNoSocket, kNoSocket});
    }
    closeLinks();
    for (const Socket socket : held) closeSocket(socket);
}

}  // namespace qv::test
