#include "support/TcpRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace qv::test {

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    ::close(fd);
    return -1;
}

// Passes what `from` has to `to`; false when `from` has ended or either side failed.
bool pass(int from, int to) {
    char buffer[65536];
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n <= 0) return false;
    for (ssize_t sent = 0; sent < n;) {
        const ssize_t w = ::write(to, buffer + sent, static_cast<size_t>(n - sent));
        if (w <= 0) return false;
        sent += w;
    }
    return true;
}

}  // namespace

TcpRelay::TcpRelay(int targetPort) : targetPort_(targetPort) {
    listening_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (listening_ < 0 ||
        ::bind(listening_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listening_, 16) != 0 ||
        ::getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe(wake_) != 0)
        return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

TcpRelay::~TcpRelay() {
    if (thread_.joinable()) {
        tell('s');
        thread_.join();
    }
    for (int fd : {listening_, wake_[0], wake_[1]})
        if (fd >= 0) ::close(fd);
}

void TcpRelay::tell(char what) {
    [[maybe_unused]] const ssize_t n = ::write(wake_[1], &what, 1);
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
    std::vector<std::pair<int, int>> links;  // client side, server side
    std::vector<int> held;                   // accepted in the black hole, never answered
    const auto closeLinks = [&] {
        for (const auto& [client, server] : links) {
            ::close(client);
            ::close(server);
        }
        links.clear();
    };
    for (;;) {
        std::vector<pollfd> watched{{wake_[0], POLLIN, 0}, {listening_, POLLIN, 0}};
        if (mode == Mode::Passing) {
            for (const auto& [client, server] : links) {
                watched.push_back({client, POLLIN, 0});
                watched.push_back({server, POLLIN, 0});
            }
        }
        if (::poll(watched.data(), watched.size(), -1) < 0) continue;
        if (watched[0].revents) {
            char what = 0;
            if (::read(wake_[0], &what, 1) != 1 || what == 's') break;
            mode = what == 'c' ? Mode::Cut : Mode::BlackHole;
            if (mode == Mode::Cut) closeLinks();
            continue;
        }
        if (watched[1].revents) {
            const int client = ::accept(listening_, nullptr, nullptr);
            const int server = client >= 0 && mode == Mode::Passing ? connectTo(targetPort_) : -1;
            if (server >= 0)
                links.emplace_back(client, server);
            else if (client >= 0 && mode == Mode::BlackHole)
                held.push_back(client);
            else if (client >= 0)
                ::close(client);  // after the cut a new connection ends at once
        }
        // A link accepted just now is not among the polled ones yet.
        const size_t polledLinks = (watched.size() - 2) / 2;
        for (size_t i = 0; i < polledLinks; ++i) {
            const pollfd& client = watched[2 + 2 * i];
            const pollfd& server = watched[3 + 2 * i];
            const bool ok = (!client.revents || pass(links[i].first, links[i].second)) &&
                            (!server.revents || pass(links[i].second, links[i].first));
            if (ok) continue;
            ::close(links[i].first);
            ::close(links[i].second);
            links[i] = {-1, -1};
        }
        std::erase(links, std::pair<int, int>{-1, -1});
    }
    closeLinks();
    for (const int fd : held) ::close(fd);
}

}  // namespace qv::test
