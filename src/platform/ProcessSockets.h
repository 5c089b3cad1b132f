// The Internet stream sockets this process has open, and cutting one: how a
// wait for a server that answers nothing is ended from another thread (the
// client library keeps its sockets to itself).
#pragma once

#include <vector>

namespace rendo::platform {

// The sockets as descriptors (on Windows, socket handles).
std::vector<int> InetSockets();

// Shuts both directions: a call that waits on the socket ends with an error.
void ShutdownSocket(int socket);

}  // namespace rendo::platform
