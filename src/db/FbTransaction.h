// A transaction on one attachment, started and ended explicitly, possibly
// many times. The attachment must outlive it.
#pragma once

namespace Firebird {
class ITransaction;
}

namespace rendo {

class FbAttachment;

enum class FbTransactionKind {
    ReadCommitted,  // read_committed rec_version nowait
    Snapshot,       // concurrency nowait
};

class FbTransaction {
public:
    FbTransaction(FbAttachment& attachment, FbTransactionKind kind);
    // Rolls back a transaction still active, swallowing errors.
    ~FbTransaction();
    FbTransaction(const FbTransaction&) = delete;
    FbTransaction& operator=(const FbTransaction&) = delete;

    // Start needs an open attachment and no active transaction (std::logic_error).
    // All three throw EFbError on engine failure; a failed Commit stays
    // active, a failed Rollback ends the transaction all the same.
    // Ending a transaction closes the cursors of its statements.
    void Start();
    void Commit();
    void Rollback();
    // Rolls back when active, swallowing errors; a handle that will not roll
    // back is let go. For cleanup paths that are already reporting an error.
    void RollbackQuietly();

    bool active() const { return handle_ != nullptr; }
    FbTransactionKind kind() const { return kind_; }
    FbAttachment& attachment() const { return attachment_; }
    Firebird::ITransaction* handle() const { return handle_; }

private:
    friend class FbAttachment;
    // Lets go of a handle that would not roll back.
    void Abandon();

    FbAttachment& attachment_;
    FbTransactionKind kind_;
    Firebird::ITransaction* handle_ = nullptr;
};

}  // namespace rendo
