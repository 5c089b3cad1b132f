#include "db/FbStatus.h"

#include <algorithm>
#include <vector>

namespace rendo::fb {

Firebird::IMaster* Master() {
    static Firebird::IMaster* master = Firebird::fb_get_master_interface();
    return master;
}

Firebird::IUtil* Util() {
    return Master()->getUtilInterface();
}

EFbError ErrorFromStatus(Firebird::IStatus* status) {
    const intptr_t* errors = status->getErrors();
    std::int64_t code = (errors[0] == isc_arg_gds) ? errors[1] : 0;
    int sqlCode = static_cast<int>(isc_sqlcode(errors));

    std::vector<char> buffer(4096);
    unsigned length =
        Util()->formatStatus(buffer.data(), static_cast<unsigned>(buffer.size()), status);
    std::string text(buffer.data(), std::min<size_t>(length, buffer.size()));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
    return EFbError(code, sqlCode, text);
}

Status::Status() : BaseStatusWrapper(Master()->getStatus()) {}

Status::~Status() {
    status->dispose();
}

void Status::checkException(Status* s) {
    if (s->dirty && (s->getState() & Firebird::IStatus::STATE_ERRORS)) {
        EFbError error = ErrorFromStatus(s->status);
        s->clearException();
        throw error;
    }
}

QuietStatus::QuietStatus() : CheckStatusWrapper(Master()->getStatus()) {}

QuietStatus::~QuietStatus() {
    status->dispose();
}

}  // namespace rendo::fb
