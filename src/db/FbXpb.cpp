/*
 * Wraps the client library's parameter block builder of one kind. Every builder call reports
 * through the status_ member, which throws on failure, and the builder is disposed with the
 * object.
 */
#include "db/FbXpb.h"

namespace rendo::fb {

// status_ is declared before builder_, so it exists when the builder is requested.
Xpb::Xpb(unsigned kind)
    : kind_(kind), builder_(Util()->getXpbBuilder(&status_, kind, nullptr, 0)) {}

Xpb::~Xpb() {
    builder_->dispose();
}

void Xpb::InsertString(unsigned char tag, const std::string& value) {
    builder_->insertBytes(&status_, tag, value.data(), static_cast<unsigned>(value.size()));
}

void Xpb::InsertInt(unsigned char tag, int value) {
    builder_->insertInt(&status_, tag, value);
}

void Xpb::InsertTag(unsigned char tag) {
    builder_->insertTag(&status_, tag);
}

// Joins the existing item and the new line into a single item: "A=1" plus "B=2" becomes
// "A=1\nB=2".
void Xpb::AddConfig(unsigned char tag, const std::string& line) {
    std::string text;
    if (builder_->findFirst(&status_, tag)) {
        text = builder_->getString(&status_);
        text += '\n';
        builder_->removeCurrent(&status_);
    }
    InsertString(tag, text + line);
}

void Xpb::InsertWaitLimits() {
    const bool service = kind_ == Firebird::IXpbBuilder::SPB_ATTACH;
    // isc_spb_connect_timeout is the same tag as isc_dpb_connect_timeout.
    InsertInt(isc_dpb_connect_timeout, kFbConnectTimeoutSeconds);
    AddConfig(service ? isc_spb_config : isc_dpb_config,
              "DummyPacketInterval=" + std::to_string(kFbKeepAliveSeconds));
}

const unsigned char* Xpb::buffer() {
    return builder_->getBuffer(&status_);
}

unsigned Xpb::length() {
    return builder_->getBufferLength(&status_);
}

}  // namespace rendo::fb
