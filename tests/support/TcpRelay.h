#pragma once
// A relay on a loopback port that passes every connection on to another port, until it is cut
// (the client's network cable pulled while the client process lives on) or black-holed (a
// server or a route that has gone silent: nothing is refused, nothing answers).

#include <thread>

#include "support/Sockets.h"

namespace qv::test {

class TcpRelay {
  public:
    // Listens on a free loopback port; `port()` is 0 when that failed.
    explicit TcpRelay(int targetPort);
    ~TcpRelay();
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    int port() const { return port_; }
    // Closes every connection passing through; a connection made afterwards is closed at
    // once, as a client without its cable finds.
    void cut();
    // Passes nothing more either way and keeps every socket open; a connection made afterwards
    // is accepted and hears nothing.
    void blackHole();

  private:
    void serve();
    void tell(char what);  // 'c': cut, 'b': black hole, 's': stop serving

    int targetPort_;
    int port_ = 0;
    Socket listening_ = kNoSocket;
    Socket wake_[2] = {kNoSocket, kNoSocket};
    std::thread thread_;
};

}  // namespace qv::test
