// Parameter blocks (DPB, SPB, TPB) built with the client library's builder.
#pragma once

#include <string>

#include "db/FbStatus.h"

namespace rendo::fb {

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

    const unsigned char* buffer();
    unsigned length();

private:
    Status status_;
    Firebird::IXpbBuilder* builder_;
};

}  // namespace rendo::fb
