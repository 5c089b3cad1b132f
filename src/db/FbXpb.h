// Parameter blocks (DPB, SPB, TPB) built with the client library's builder.
#pragma once

#include <string>

#include "db/FbStatus.h"

namespace rendo::fb {

// Limits on waiting for a server, for every attachment and service (the
// embedded engine ignores them). The client library waits for a reply
// without any limit of its own.
//
// A server that accepts the connection but does not answer the handshake
// within this is taken as unreachable (the library's default is 180 s, per
// attempt, and a run makes several).
inline constexpr int kFbConnectTimeoutSeconds = 10;
// Every this many seconds of silence while waiting for a reply the client
// probes the server, so a connection whose server vanished without closing
// it ends in a network error when TCP gives up on the peer, instead of
// waiting forever. Firebird 3 takes this only as the connection's client
// configuration: isc_dpb_dummy_packet_interval is accepted but never used.
inline constexpr int kFbKeepAliveSeconds = 30;

class Xpb {
public:
    explicit Xpb(unsigned kind);
    ~Xpb();
    Xpb(const Xpb&) = delete;
    Xpb& operator=(const Xpb&) = delete;

    void InsertString(unsigned char tag, const std::string& value);
    void InsertInt(unsigned char tag, int value);
    void InsertTag(unsigned char tag);
    // Adds a line to the block's configuration item (isc_dpb_config or
    // isc_spb_config), after the lines already there: the engine reads only
    // the last such item, so every setting goes into one.
    void AddConfig(unsigned char tag, const std::string& line);
    // The limits above, for a DPB or an SPB_ATTACH.
    void InsertWaitLimits();

    const unsigned char* buffer();
    unsigned length();

private:
    unsigned kind_;
    Status status_;
    Firebird::IXpbBuilder* builder_;
};

}  // namespace rendo::fb
