#pragma once
// The few socket calls the relay needs, over POSIX sockets or Winsock.

#include <cstdint>
#include <vector>

namespace qv::test {

using Socket = std::intptr_t;
inline constexpr Socket kNoSocket = -1;

struct Watched {
    Socket socket;
    bool ready = false;  // readable, ended or failed
};

// Listens on a free loopback port and tells it in `port`; kNoSocket when that failed.
Socket listenOnLoopback(int& port);
Socket connectToLoopback(int port);
Socket acceptFrom(Socket listening);
void closeSocket(Socket socket);
// Two connected sockets: what is sent on one is read on the other.
bool socketPair(Socket ends[2]);
// Bytes read into `buffer`; 0 when the peer has ended, below 0 on failure.
long receive(Socket socket, char* buffer, long size);
bool sendAll(Socket socket, const char* data, long size);
// Waits until one of `watched` is ready, marking each; false when waiting failed.
bool waitForReadable(std::vector<Watched>& watched);

}  // namespace qv::test
