#include "db/FbTransaction.h"

#include <stdexcept>
#include <utility>

#include "db/FbAttachment.h"
#include "db/FbStatus.h"
#include "db/FbWatchdog.h"

namespace rendo {

namespace {

// Only the items the books' transactions name; write access is the default.
const unsigned char kReadCommitted[] = {isc_tpb_version3, isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_nowait};
const unsigned char kSnapshot[] = {isc_tpb_version3, isc_tpb_concurrency, isc_tpb_nowait};

}  // namespace

FbTransaction::FbTransaction(FbAttachment& attachment, FbTransactionKind kind)
    : attachment_(attachment), kind_(kind) {
    attachment_.Register(this);
}

FbTransaction::~FbTransaction() {
    RollbackQuietly();
    attachment_.Unregister(this);
}

void FbTransaction::RollbackQuietly() {
    if (!handle_) return;
    attachment_.CloseCursors(this);
    fb::QuietStatus status;
    {
        const FbWait wait(attachment_);
        handle_->rollback(&status);
    }
    if (status.failed()) Abandon();
    handle_ = nullptr;
}

void FbTransaction::Abandon() {
    // Releasing the last reference makes the engine roll back what it can.
    if (handle_) handle_->release();
    handle_ = nullptr;
}

void FbTransaction::Start() {
    if (!attachment_.isOpen()) throw std::logic_error("transaction started without an attachment");
    if (handle_) throw std::logic_error("transaction already active");
    fb::Status status;
    bool snapshot = kind_ == FbTransactionKind::Snapshot;
    const FbWait wait(attachment_);
    handle_ = attachment_.handle()->startTransaction(
        &status, snapshot ? sizeof(kSnapshot) : sizeof(kReadCommitted),
        snapshot ? kSnapshot : kReadCommitted);
}

void FbTransaction::Commit() {
    if (!handle_) throw std::logic_error("commit without an active transaction");
    attachment_.CloseCursors(this);
    // The library keeps a transaction whose commit failed: it stays ours.
    fb::Status status;
    const FbWait wait(attachment_);
    handle_->commit(&status);
    handle_ = nullptr;
}

void FbTransaction::Rollback() {
    if (!handle_) throw std::logic_error("rollback without an active transaction");
    attachment_.CloseCursors(this);
    // Ended whatever the engine answers: a handle that would not roll back
    // is let go before the error leaves, so nothing releases it twice.
    Firebird::ITransaction* handle = std::exchange(handle_, nullptr);
    fb::QuietStatus status;
    {
        const FbWait wait(attachment_);
        handle->rollback(&status);
    }
    if (!status.failed()) return;
    handle->release();
    throw fb::ErrorFromStatus(&status);
}

}  // namespace rendo
