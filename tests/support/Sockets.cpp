/*
 * Wraps the few socket calls the test relay needs so one body of code runs over POSIX sockets or
 * Winsock. Sockets are carried as the pointer-wide Socket and turned back into the native type at
 * each call, with a failed native handle mapped to kNoSocket. Every socket is an IPv4 TCP socket
 * on the loopback address. On Windows the first socket created starts Winsock, once for the whole
 * process.
 */
#include "support/Sockets.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace qv::test {

namespace {

#ifdef _WIN32
using Native = SOCKET;
using Length = int;
// Winsock sends raise no SIGPIPE, so no flag is needed here.
constexpr int kNoSignal = 0;

bool startWinsock() {
    // The static is set once, on the first call, and later calls return the stored result, so a
    // failed start makes every later call fail too.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

int pollNative(WSAPOLLFD* fds, size_t count) {
    // A timeout of -1 waits with no limit.
    return WSAPoll(fds, static_cast<ULONG>(count), -1);
}
#else
using Native = int;
using Length = socklen_t;
using WSAPOLLFD = pollfd;
constexpr int kNoSignal = MSG_NOSIGNAL;  // a peer gone is a failed send, not SIGPIPE

bool startWinsock() {
    return true;
}

int pollNative(pollfd* fds, size_t count) {
    return ::poll(fds, count, -1);
}
#endif

Native native(Socket socket) {
    return static_cast<Native>(socket);
}

Socket wrap(Native socket) {
    // The native failure value (-1, or INVALID_SOCKET) compares equal to kNoSocket converted to
    // Native, so every failure comes out as kNoSocket.
    return socket == static_cast<Native>(kNoSocket) ? kNoSocket : static_cast<Socket>(socket);
}

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

Socket newSocket() {
    return startWinsock() ? wrap(::socket(AF_INET, SOCK_STREAM, 0)) : kNoSocket;
}

}  // namespace

Socket listenOnLoopback(int& port) {
    const Socket listening = newSocket();
    // Port 0 lets the system pick a free port; getsockname reads the chosen one back into
    // `address`.
    sockaddr_in address = loopback(0);
    Length length = sizeof address;
    if (listening == kNoSocket ||
        ::bind(native(listening), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(native(listening), 16) != 0 ||
        ::getsockname(native(listening), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // closeSocket returns at once for kNoSocket, so this line serves whichever step failed.
        closeSocket(listening);
        return kNoSocket;
    }
    port = ntohs(address.sin_port);
    return listening;
}

Socket connectToLoopback(int port) {
    const Socket socket = newSocket();
    const sockaddr_in address = loopback(port);
    if (socket != kNoSocket &&
        ::connect(native(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return socket;
    closeSocket(socket);
    return kNoSocket;
}

Socket acceptFrom(Socket listening) {
    return wrap(::accept(native(listening), nullptr, nullptr));
}

void closeSocket(Socket socket) {
    if (socket == kNoSocket) return;
#ifdef _WIN32
    ::closesocket(native(socket));
#else
    ::close(native(socket));
#endif
}

bool socketPair(Socket ends[2]) {
    int port = 0;
    const Socket listening = listenOnLoopback(port);
    // Each step runs only if the one before succeeded; the connection waits in the listen queue
    // until it is accepted.
    ends[0] = listening == kNoSocket ? kNoSocket : connectToLoopback(port);
    ends[1] = ends[0] == kNoSocket ? kNoSocket : acceptFrom(listening);
    // Only one pair is wanted, so the listener is closed once the accept is done.
    closeSocket(listening);
    return ends[1] != kNoSocket;
}

long receive(Socket socket, char* buffer, long size) {
    return ::recv(native(socket), buffer, static_cast<int>(size), 0);
}

bool sendAll(Socket socket, const char* data, long size) {
    for (long sent = 0; sent < size;) {
        const long n =
            ::send(native(socket), data + sent, static_cast<int>(size - sent), kNoSignal);
        // Zero counts as failure as well as a negative value, so the loop cannot spin on a send
        // that moves nothing.
        if (n <= 0) return false;
        sent += n;
    }
    return true;
}

bool waitForReadable(std::vector<Watched>& watched) {
    std::vector<WSAPOLLFD> fds;
    // Any nonzero revents, whether hang-up or error, marks the socket ready, so a closed peer is
    // then seen through receive.
    for (const Watched& w : watched) fds.push_back({native(w.socket), POLLIN, 0});
    if (pollNative(fds.data(), fds.size()) < 0) return false;
    for (size_t i = 0; i < fds.size(); ++i) watched[i].ready = fds[i].revents != 0;
    return true;
}

}  // namespace qv::test
