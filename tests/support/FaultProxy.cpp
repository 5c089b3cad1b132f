/*
 * A loopback TCP relay between clients and a server port, used to inject network faults. The
 * constructor listens on a free port and starts one thread running Relay. The public methods steer
 * that thread by writing one-letter commands to a pipe and by setting flags it reads. Relay polls
 * the pipe, the listener and both sockets of every link. It forwards chunks both ways, holds
 * client bytes during a stall, and closes everything on a cut. Cut and PassHeldOpenings wait up to
 * ten seconds for the thread to act.
 */
#include "support/FaultProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace rendo::test {
namespace {

// The port is given in host order. Port 0 asks the system for a free port, as the constructor
// does.
sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Leaving the descriptor at -1 makes a second close harmless, and marks a closed link for removal
// by its client < 0.
void Close(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Writes all of it; false when the peer is gone.
bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE signal.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// As the client library does: small packets go at once, not after a delayed
// acknowledgement.
void NoDelay(int fd) {
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Returns -1 if either the socket or the connect fails; the caller then closes the accepted
// client.
int ConnectTo(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in a = Loopback(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) Close(fd);
    return fd;
}

// One accepted client socket paired with its own connection to the server.
struct Link {
    int client = -1;
    int server = -1;
    std::string held;      // from the client, during a stall
    bool opened = false;   // its first chunk has passed
    bool opening = false;  // it opens the database of a stall
    bool stalled = false;  // held since its second chunk
};

}  // namespace

// Binding to port 0 and reading the address back with getsockname gives port_. The thread starts
// last, after the listener and the command pipe exist.
FaultProxy::FaultProxy(int serverPort, int cutAt, std::function<void(int)> onPacket)
    : serverPort_(serverPort), cutAt_(cutAt), onPacket_(std::move(onPacket)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::runtime_error("proxy: no socket");
    sockaddr_in a = Loopback(0);
    socklen_t length = sizeof a;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length) != 0 ||
        ::pipe2(commands_, O_CLOEXEC) != 0) {
        Close(listener_);
        throw std::runtime_error("proxy: cannot listen");
    }
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Relay(); });
}

// 's' makes Relay leave its loop. Joining before the closes means the thread never polls a
// descriptor that is already closed.
FaultProxy::~FaultProxy() {
    Tell('s');
    thread_.join();
    Close(listener_);
    Close(commands_[0]);
    Close(commands_[1]);
}

void FaultProxy::Tell(char command) {
    while (::write(commands_[1], &command, 1) < 0 && errno == EINTR) {
    }
}

// Returns once Relay has closed every link and the listener, or after ten seconds, without saying
// which happened.
void FaultProxy::Cut() {
    Tell('c');
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!cut_ && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The flag is set before the wake-up, so Relay's next round already sees it. 'w' is no command of
// its own; it only wakes poll so the descriptor list is rebuilt.
void FaultProxy::Stall() {
    stalled_ = true;
    Tell('w');
}

// The path part is stored under the lock because Relay compares it against a link's first chunk.
void FaultProxy::StallOpening(const std::string& pathPart) {
    {
        const std::lock_guard<std::mutex> lock(pathPartLock_);
        pathPart_ = pathPart;
    }
    stallOpening_ = true;
    Tell('w');
}

// Relay increments passes_ only after releasing every held link, so a change in it means the
// release is done.
void FaultProxy::PassHeldOpenings() {
    const int before = passes_;
    Tell('p');
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (passes_ == before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void FaultProxy::Resume() {
    stallOpening_ = false;
    stalled_ = false;
    Tell('w');
}

void FaultProxy::Relay() {
    std::vector<Link> links;
    std::array<char, 64 * 1024> buffer;
    auto drop = [](Link& link) {
        Close(link.client);
        Close(link.server);
    };
    // The link goes down: nothing more passes, old or new.
    auto cutAll = [&] {
        for (Link& l : links) drop(l);
        Close(listener_);
        cut_ = true;
    };
    for (;;) {
        // Links dropped last round are removed first, so the indexes kept in passing are valid for
        // this round.
        std::erase_if(links, [](const Link& l) { return l.client < 0; });
        if (!stallOpening_)
            for (Link& l : links) l.opening = l.stalled = false;
        // The number of links currently held, for the test to read.
        heldOpenings_ = static_cast<int>(
            std::count_if(links.begin(), links.end(), [](const Link& l) { return l.stalled; }));
        std::vector<pollfd> fds{{commands_[0], POLLIN, 0}};
        if (listener_ >= 0) fds.push_back({listener_, POLLIN, 0});
        const size_t first = fds.size();
        // Held bytes go to the server before any new data is read, so they keep their order.
        if (!stalled_) {
            for (Link& l : links) {
                if (l.stalled) continue;
                if (!l.held.empty() && !SendAll(l.server, l.held.data(), l.held.size())) drop(l);
                l.held.clear();
            }
            std::erase_if(links, [](const Link& l) { return l.client < 0; });
        }
        // The links that pass something, by their place in links.
        std::vector<size_t> passing;
        // While stalled_ is set, no link socket is polled, so nothing passes in either direction.
        // A link that is held on its own is left out in the same way.
        for (size_t i = 0; i < links.size() && !stalled_; ++i) {
            if (links[i].stalled) continue;
            passing.push_back(i);
            fds.push_back({links[i].client, POLLIN, 0});
            fds.push_back({links[i].server, POLLIN, 0});
        }
        // Blocks with no timeout: only a command, a new client or data on a link wakes it.
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // A command is handled alone in its round, and the loop starts over because a cut or a
        // pass changes the links.
        if (fds[0].revents) {
            char command = 's';
            if (::read(commands_[0], &command, 1) != 1 || command == 's') break;
            if (command == 'c') cutAll();
            if (command == 'p') {
                for (Link& l : links) l.opening = l.stalled = false;
                heldOpenings_ = 0;
                ++passes_;
            }
            continue;
        }
        if (listener_ >= 0 && fds[1].revents) {
            Link link;
            link.client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (link.client >= 0) {
                // Every client gets its own server connection. If the server refuses it, the
                // client is closed at once.
                link.server = ConnectTo(serverPort_);
                if (link.server < 0) {
                    Close(link.client);
                } else {
                    NoDelay(link.client);
                    NoDelay(link.server);
                    links.push_back(link);
                }
            }
        }
        // Link p's client and server descriptors sit at first + 2p and first + 2p + 1, the order
        // they were pushed in. A cut or stall made earlier in this loop stops it.
        for (size_t p = 0; p < passing.size() && !cut_ && !stalled_; ++p) {
            Link& link = links[passing[p]];
            const pollfd& fromClient = fds[first + 2 * p];
            const pollfd& fromServer = fds[first + 2 * p + 1];
            if (link.client >= 0 && fromServer.revents) {
                const ssize_t n = ::recv(link.server, buffer.data(), buffer.size(), 0);
                if (n <= 0 || !SendAll(link.client, buffer.data(), static_cast<size_t>(n)))
                    drop(link);
            }
            if (link.client >= 0 && fromClient.revents) {
                const ssize_t n = ::recv(link.client, buffer.data(), buffer.size(), 0);
                if (n <= 0) {
                    drop(link);
                    continue;
                }
                // Every recv from any client counts as one packet, numbered from 1. With cutAt_ of
                // 3, the third chunk never reaches the server and every link closes.
                const int number = ++packets_;
                if (onPacket_) onPacket_(number);
                // The connect packet names the database (in the clear); it
                // passes, so that the client's connect limit does not end
                // the wait, and what follows is held.
                if (!link.opened && stallOpening_) {
                    const std::lock_guard<std::mutex> lock(pathPartLock_);
                    link.opening =
                        std::string(buffer.data(), static_cast<size_t>(n)).find(pathPart_) !=
                        std::string::npos;
                } else if (link.opening && stallOpening_) {
                    // A link is held from its second chunk on, once its first chunk named the path
                    // part.
                    link.stalled = true;
                }
                link.opened = true;
                if (number == cutAt_)
                    cutAll();
                else if (stalled_ || link.stalled)
                    link.held.append(buffer.data(), static_cast<size_t>(n));
                else if (!SendAll(link.server, buffer.data(), static_cast<size_t>(n)))
                    drop(link);
            }
        }
    }
    // Reached on 's' or a poll error. The listener and the pipe are closed by the destructor.
    for (Link& l : links) drop(l);
}

}  // namespace rendo::test
