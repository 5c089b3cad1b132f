// One attachment to a Firebird database. A plain path opens the file through
// the embedded engine, "host:path" goes through the server on host; the caller
// builds the string.
//
// The attachment knows its transactions and statements (which must not
// outlive it): the client library frees their handles with the attachment, so
// they are ended and freed before every detach, and prepared again on reuse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Firebird {
class IAttachment;
}

namespace rendo {

class FbStatement;
class FbTransaction;

struct FbLogin {
    std::string user;
    std::string password;
};

// Every attachment talks Shift_JIS.
inline constexpr const char* kFbCharset = "SJIS_0208";
inline constexpr unsigned kFbDialect = 3;
// The embedded engine's page cache for a database, in pages, as the first
// attachment in the process sets it (a server keeps its own). The default,
// 2,048 pages (32 MB at the company books' 16 KB pages), ends up holding the
// scattered journal pages that the data information reads once to count the
// corrected and deleted lines; the road reads no more from the file with 256.
inline constexpr int kFbCachePages = 256;

class FbAttachment {
public:
    FbAttachment() = default;
    // Detaches, swallowing errors; use Close to see them.
    ~FbAttachment();
    FbAttachment(const FbAttachment&) = delete;
    FbAttachment& operator=(const FbAttachment&) = delete;

    // Both close a previous attachment of this object first. Throw EFbError.
    void Open(const std::string& database, const FbLogin& login);
    // A new database with default character set SJIS_0208, left attached.
    void Create(const std::string& database, const FbLogin& login, unsigned pageSize = 8192);

    // Rolls back this attachment's active transactions, then detaches.
    // Throws EFbError: a failed rollback leaves it attached, a failed detach
    // closed all the same. Closing a closed attachment does nothing. (The
    // engine refuses to detach with open transactions and leaves the
    // attachment unusable, so they are never left to it.)
    void Close();
    // Ends the attachment whatever the engine answers: transactions are let
    // go and a failed detach is ignored. For a connection already lost.
    void ForceClose();
    // Drops the database; the attachment is gone afterwards. A failure (e.g.
    // another attachment) throws EFbError and leaves this one attached.
    void Drop();

    bool isOpen() const { return handle_ != nullptr; }
    // Tells attachments apart over time: a new number for every successful
    // open or create in the process, so a reopened database is a new one.
    std::uint64_t serial() const { return serial_; }
    const std::string& database() const { return database_; }
    Firebird::IAttachment* handle() const { return handle_; }

private:
    friend class FbTransaction;
    friend class FbStatement;
    void Register(FbTransaction* transaction);
    void Unregister(FbTransaction* transaction);
    void Register(FbStatement* statement);
    void Unregister(FbStatement* statement);
    // Closes the cursors of the statements that run under transaction.
    void CloseCursors(const FbTransaction* transaction);
    // Ends everything that hangs on the handle; quiet never throws.
    void ReleaseChildren(bool quiet);

    void Attach(const std::string& database, const FbLogin& login, bool create, unsigned pageSize);

    Firebird::IAttachment* handle_ = nullptr;
    std::string database_;
    std::uint64_t serial_ = 0;
    std::vector<FbTransaction*> transactions_;
    std::vector<FbStatement*> statements_;
};

}  // namespace rendo
