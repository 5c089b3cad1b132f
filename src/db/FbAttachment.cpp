#include "db/FbAttachment.h"

#include <atomic>
#include <utility>

#include "db/FbStatement.h"
#include "db/FbStatus.h"
#include "db/FbTransaction.h"
#include "db/FbWatchdog.h"
#include "db/FbXpb.h"
#include "platform/FileTarget.h"

namespace rendo {
namespace {

// A plain path (not "host:path") to a file that is not there. No server on
// this machine can hold it either, so the embedded engine alone answers:
// the client would otherwise hand the attach to the local server, which
// holds back its answer for seconds after failed logins.
bool MissingLocalFile(const std::string& database) {
    const bool drive =
        database.size() > 2 && database[1] == ':' && (database[2] == '\\' || database[2] == '/');
    const bool plain = !database.empty() && (database[0] == '/' || database[0] == '\\' || drive);
    return plain && !platform::IdOf(database);
}

}  // namespace

FbAttachment::~FbAttachment() {
    if (!handle_) return;
    ReleaseChildren(true);
    fb::QuietStatus status;
    const FbWait wait(*this);
    handle_->detach(&status);
    // A successful detach releases the interface; a failed one leaves it to us.
    if (status.failed()) handle_->release();
}

void FbAttachment::Open(const std::string& database, const FbLogin& login) {
    Attach(database, login, false, 0);
}

void FbAttachment::Create(const std::string& database, const FbLogin& login, unsigned pageSize) {
    Attach(database, login, true, pageSize);
}

void FbAttachment::Attach(const std::string& database, const FbLogin& login, bool create,
                          unsigned pageSize) {
    Close();
    fb::Status status;
    fb::Xpb dpb(Firebird::IXpbBuilder::DPB);
    dpb.InsertString(isc_dpb_user_name, login.user);
    dpb.InsertString(isc_dpb_password, login.password);
    dpb.InsertString(isc_dpb_lc_ctype, kFbCharset);
    // The path is the file system's (UTF-8), not the texts' Shift_JIS.
    dpb.InsertTag(isc_dpb_utf8_filename);
    dpb.InsertInt(isc_dpb_sql_dialect, kFbDialect);
    dpb.InsertWaitLimits();
    dpb.AddConfig(isc_dpb_config, "DefaultDbCachePages=" + std::to_string(kFbCachePages));
    if (!create && MissingLocalFile(database)) dpb.AddConfig(isc_dpb_config, "Providers=Engine12");
    if (create) {
        dpb.InsertInt(isc_dpb_page_size, static_cast<int>(pageSize));
        dpb.InsertString(isc_dpb_set_db_charset, kFbCharset);
    }
    Firebird::IProvider* provider = fb::Master()->getDispatcher();
    try {
        const FbWait wait(database);
        handle_ =
            create
                ? provider->createDatabase(&status, database.c_str(), dpb.length(), dpb.buffer())
                : provider->attachDatabase(&status, database.c_str(), dpb.length(), dpb.buffer());
    } catch (...) {
        provider->release();
        throw;
    }
    provider->release();
    database_ = database;
    static std::atomic<std::uint64_t> attachments{0};
    serial_ = ++attachments;
}

void FbAttachment::Register(FbTransaction* transaction) {
    transactions_.push_back(transaction);
}

void FbAttachment::Unregister(FbTransaction* transaction) {
    std::erase(transactions_, transaction);
}

void FbAttachment::Register(FbStatement* statement) {
    statements_.push_back(statement);
}

void FbAttachment::Unregister(FbStatement* statement) {
    std::erase(statements_, statement);
}

void FbAttachment::CloseCursors(const FbTransaction* transaction) {
    for (FbStatement* statement : statements_)
        if (&statement->transaction() == transaction) statement->DropCursor();
}

void FbAttachment::ReleaseChildren(bool quiet) {
    for (FbStatement* statement : statements_) statement->Unprepare();
    for (FbTransaction* transaction : transactions_) {
        if (!transaction->active()) continue;
        if (quiet)
            transaction->Abandon();
        else
            transaction->Rollback();
    }
}

void FbAttachment::Close() {
    if (!handle_) return;
    ReleaseChildren(false);
    const FbWait wait(*this);
    // The handle is dropped before the detach can throw, and let go when the
    // detach failed (the library keeps it then): released once either way.
    Firebird::IAttachment* handle = std::exchange(handle_, nullptr);
    fb::QuietStatus status;
    handle->detach(&status);
    if (!status.failed()) return;
    handle->release();
    throw fb::ErrorFromStatus(&status);
}

void FbAttachment::ForceClose() {
    if (!handle_) return;
    ReleaseChildren(true);
    fb::QuietStatus status;
    {
        const FbWait wait(*this);
        handle_->detach(&status);
    }
    if (status.failed()) handle_->release();
    handle_ = nullptr;
}

void FbAttachment::Drop() {
    if (!handle_) return;
    ReleaseChildren(false);
    fb::Status status;
    const FbWait wait(*this);
    handle_->dropDatabase(&status);
    handle_ = nullptr;
}

}  // namespace rendo
