// The client library's entry points and a status wrapper whose failed calls
// throw EFbError. Only the Fb* sources include this; callers see no Firebird headers.
#pragma once

#include <firebird/Interface.h>

#include "db/FbError.h"

namespace rendo::fb {

Firebird::IMaster* Master();
Firebird::IUtil* Util();

// Builds the error from a status holding errors.
EFbError ErrorFromStatus(Firebird::IStatus* status);

class Status : public Firebird::BaseStatusWrapper<Status> {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    static void checkException(Status* s);
};

// A status for cleanup paths: errors are kept, never thrown.
class QuietStatus : public Firebird::CheckStatusWrapper {
public:
    QuietStatus();
    ~QuietStatus();
    QuietStatus(const QuietStatus&) = delete;
    QuietStatus& operator=(const QuietStatus&) = delete;
    bool failed() const { return (getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
};

}  // namespace rendo::fb
