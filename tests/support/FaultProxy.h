// A TCP relay between a program and the database server that can lose the
// link: it listens on an ephemeral port of 127.0.0.1 and forwards every
// connection to the server's port. The client->server read chunks of all
// connections are counted in the order they arrive. When the link is cut
// (at the cut-th chunk, which is then dropped, or by Cut) every open
// connection is closed on both sides and the port stops answering, as when
// the server's host goes away. A stall keeps every connection open and
// passes nothing either way, as a hung server or a frozen machine does, until
// the relay resumes. A stall of one database holds only the connections
// opened to it from then on (a new attachment the server does not answer)
// while the others go on.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace rendo::test {

class FaultProxy {
public:
    // cutAt 0 never cuts by itself. onPacket, when given, runs on the relay's
    // thread with the number of each client->server chunk before it is
    // forwarded.
    explicit FaultProxy(int serverPort, int cutAt = 0, std::function<void(int)> onPacket = nullptr);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    // Loses the link now; returns once it is down.
    void Cut();
    // From now on nothing passes (also from onPacket: then that chunk is
    // held); new connections are taken and held as well. Resume passes what
    // was held and goes on relaying.
    void Stall();
    // From now on a connection whose first chunk names a database path
    // holding pathPart passes nothing either way after that chunk; the
    // others go on. Resume lets it through.
    void StallOpening(const std::string& pathPart);
    // The connections held so far by StallOpening go on; later ones are
    // held still.
    void PassHeldOpenings();
    // Connections StallOpening holds now.
    int heldOpenings() const { return heldOpenings_.load(); }
    void Resume();

    int port() const { return port_; }
    // Client->server chunks seen so far, a dropped one included.
    int packets() const { return packets_.load(); }
    bool cut() const { return cut_.load(); }

private:
    void Relay();
    void Tell(char command);

    int serverPort_;
    int cutAt_;
    std::function<void(int)> onPacket_;
    int listener_ = -1;
    int commands_[2] = {-1, -1};  // the relay's orders: 'c' cut, 's' stop, 'w' look again,
                                  // 'p' pass the held openings
    int port_ = 0;
    std::atomic<int> packets_{0};
    std::atomic<bool> cut_{false};
    std::atomic<bool> stalled_{false};
    std::atomic<bool> stallOpening_{false};
    std::atomic<int> heldOpenings_{0};
    std::atomic<int> passes_{0};
    std::mutex pathPartLock_;
    std::string pathPart_;
    std::thread thread_;
};

}  // namespace rendo::test
