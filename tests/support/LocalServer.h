// The Firebird server the client/server tests go through: the local one on
// its default port, whose file procedures reach only its data roots.
#pragma once

namespace rendo::test {

constexpr int kServerPort = 3050;
// Configured by default as one of the server's data roots.
constexpr const char* kServerDataRoot = "/var/lib/firebird/3.0/data";

// Whether something listens on the server's port on this computer.
bool ServerAnswers();

}  // namespace rendo::test
