// What an operator can check when the database server cannot be reached,
// in the terms of this platform: its firewall and the way its Firebird
// server runs as a service.
#pragma once

#include <string>
#include <vector>

namespace rendo::platform {

struct TServerAdvice {
    std::vector<std::string> lines;  // UTF-8, one line of the box each
    bool error = false;              // an error box rather than an information box
};

// The logon's advice after the server did not answer. host is the logon's
// computer name, which may carry a port ("host/3051").
TServerAdvice ServerUnreachableAdvice(const std::string& host);

// The port in a Firebird host name ("host/3051"), else the server's default.
std::string FirebirdPort(const std::string& host);

}  // namespace rendo::platform
