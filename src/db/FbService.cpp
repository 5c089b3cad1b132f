/*
 * Wraps one attachment to a Firebird service manager. Attach must come first; every request checks
 * the handle and throws std::logic_error without it. Validation, backup and restore start an
 * action with a parameter block, then drain its text output through ReadOutput, which queries
 * isc_info_svc_to_eof until the engine has nothing more. Replies are little-endian tag streams
 * parsed by Reader, and every engine call runs under an FbWait built from the service's name and
 * the sockets recorded at attach.
 */
#include "db/FbService.h"

#include <cstdint>
#include <stdexcept>
#include <utility>

#include "db/FbStatus.h"
#include "db/FbWatchdog.h"
#include "db/FbXpb.h"

namespace rendo {

namespace {

// Reply buffers start at 16 KB; only AttachedDatabases grows them, fourfold per retry up to 16 MB:
// 16 KB, 64 KB, 256 KB, 1 MB, 4 MB, 16 MB.
constexpr size_t kInitialResponse = 16 * 1024;
// The engine ends the output of a validation that found damage with this
// error (gfix message 24, "Summary of validation errors") and the counts.
constexpr std::int64_t kValidationSummary = 335740952;
// The engine repeats that error on the next query; more than a few means it
// will not let go.
constexpr int kMaxDamageReplies = 4;
constexpr size_t kMaxResponse = 16 * 1024 * 1024;

// Reads the little-endian fields of an info response, bounds-checked.
class Reader {
public:
    explicit Reader(const std::vector<unsigned char>& data) : data_(data) {}
    bool atEnd() const { return pos_ >= data_.size(); }
    // Need throws before the byte is read; the comma operator keeps that order.
    unsigned char Tag() { return Need(1), data_[pos_++]; }
    std::uint32_t Int(size_t width) {
        Need(width);
        std::uint32_t value = 0;
        // Little-endian: the bytes 0x34 0x12 with width 2 give 0x1234.
        for (size_t i = 0; i < width; ++i) value |= std::uint32_t(data_[pos_ + i]) << (8 * i);
        pos_ += width;
        return value;
    }
    std::string Text() {
        // A text is a two-byte length followed by that many bytes.
        size_t length = Int(2);
        Need(length);
        std::string text(reinterpret_cast<const char*>(data_.data() + pos_), length);
        pos_ += length;
        return text;
    }

private:
    void Need(size_t n) const {
        // A field running past the reply is an error, never a read beyond the buffer.
        if (pos_ + n > data_.size()) throw std::runtime_error("service response cut short");
    }
    // Only a reference: the buffer must outlive the Reader.
    const std::vector<unsigned char>& data_;
    size_t pos_ = 0;
};

// An empty line, or one of spaces, tabs and carriage returns only, is blank.
bool Blank(const std::string& line) {
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

}  // namespace

FbService::~FbService() {
    if (!handle_) return;
    // Never released after a failed detach: see Detach.
    fb::QuietStatus status;
    const FbWait wait(name_, sockets_);
    handle_->detach(&status);
}

void FbService::Attach(const std::string& serviceManager, const FbLogin& login) {
    Detach();
    fb::Status status;
    fb::Xpb spb(Firebird::IXpbBuilder::SPB_ATTACH);
    spb.InsertString(isc_spb_user_name, login.user);
    spb.InsertString(isc_spb_password, login.password);
    // Database and backup paths in the requests are the file system's (UTF-8).
    spb.InsertTag(isc_spb_utf8_filename);
    spb.InsertWaitLimits();
    Firebird::IProvider* provider = fb::Master()->getDispatcher();
    try {
        const FbWait wait(serviceManager);
        handle_ = provider->attachServiceManager(&status, serviceManager.c_str(), spb.length(),
                                                 spb.buffer());
        // Name and sockets are recorded only once the attach has returned; later waits on this
        // service use them.
        name_ = serviceManager;
        sockets_ = wait.NewSockets();
    } catch (...) {
        provider->release();
        throw;
    }
    provider->release();
}

void FbService::Detach() {
    if (!handle_) return;
    // The client library lets go of a service on every detach, failed ones
    // too (a lost connection included), so the handle is dropped before the
    // error can leave: touching it again would free it twice.
    Firebird::IService* handle = std::exchange(handle_, nullptr);
    // The sockets are cleared along with the handle, so nothing later waits on them.
    const FbWait wait(name_, std::exchange(sockets_, {}));
    fb::Status status;
    handle->detach(&status);
}

std::vector<unsigned char> FbService::Query(const std::vector<unsigned char>& receive) {
    if (!handle_) throw std::logic_error("service manager not attached");
    fb::Status status;
    // A single fixed 16 KB buffer; ReadOutput asks again for what did not fit.
    std::vector<unsigned char> buffer(kInitialResponse);
    const FbWait wait(name_, sockets_, true);
    handle_->query(&status, 0, nullptr, static_cast<unsigned>(receive.size()), receive.data(),
                   static_cast<unsigned>(buffer.size()), buffer.data());
    // The whole buffer comes back; the parsers stop at isc_info_end.
    return buffer;
}

void FbService::ReadOutput(std::string& output) {
    const std::vector<unsigned char> receive{isc_info_svc_to_eof};
    for (;;) {
        std::vector<unsigned char> buffer = Query(receive);
        Reader in(buffer);
        bool more = false;
        size_t chunk = 0;
        while (!in.atEnd()) {
            unsigned char tag = in.Tag();
            if (tag == isc_info_end) break;
            // Each text reply is appended, to an output the caller may pass already filled.
            if (tag == isc_info_svc_to_eof) {
                std::string text = in.Text();
                chunk = text.size();
                output += text;
            } else if (tag == isc_info_truncated || tag == isc_info_data_not_ready) {
                // Truncated or not-ready output means another query is needed.
                more = true;
            } else {
                throw std::runtime_error("unexpected service reply");
            }
        }
        // Ends on a reply with no pending flag and no text; chunk holds the last text's length, so
        // a reply carrying an empty text counts as finished.
        if (!more && chunk == 0) return;
    }
}

std::vector<std::string> FbService::AttachedDatabases() {
    for (size_t size = kInitialResponse; size <= kMaxResponse; size *= 4) {
        if (!handle_) throw std::logic_error("service manager not attached");
        fb::Status status;
        std::vector<unsigned char> buffer(size);
        const unsigned char item = isc_info_svc_svr_db_info;
        const FbWait wait(name_, sockets_);
        handle_->query(&status, 0, nullptr, 1, &item, static_cast<unsigned>(buffer.size()),
                       buffer.data());

        std::vector<std::string> names;
        bool truncated = false;
        Reader in(buffer);
        while (!in.atEnd()) {
            unsigned char tag = in.Tag();
            if (tag == isc_info_end) break;
            if (tag == isc_info_truncated) {
                truncated = true;
                break;
            }
            if (tag != isc_info_svc_svr_db_info)
                throw std::runtime_error("unexpected service reply");
            // Inside one server-info group: counts are read and dropped, each database name is
            // kept, and isc_info_flag_end closes the group.
            for (bool more = true; more && !in.atEnd();) {
                switch (in.Tag()) {
                    case isc_spb_num_att:
                    case isc_spb_num_db:
                        in.Int(4);
                        break;
                    case isc_spb_dbname:
                        names.push_back(in.Text());
                        break;
                    case isc_info_flag_end:
                        more = false;
                        break;
                    // A cut reply throws the names away, and the outer loop asks again with four
                    // times the buffer.
                    case isc_info_truncated:
                        truncated = true;
                        more = false;
                        break;
                    default:
                        throw std::runtime_error("unexpected service reply");
                }
            }
            if (truncated) break;
        }
        if (!truncated) return names;
    }
    throw std::runtime_error("list of attached databases too long");
}

FbValidation FbService::ValidateDatabase(const std::string& database) {
    if (!handle_) throw std::logic_error("service manager not attached");
    // Found damage comes back as an error, from the start or from a query,
    // possibly first without its counts; the latest copy is the complete one.
    std::string damage;
    // Any other error propagates; a summary error's text replaces the one kept before.
    auto noteDamage = [&damage](const EFbError& e) {
        if (e.engineCode() != kValidationSummary) throw e;
        damage = e.message();
    };
    try {
        fb::Status status;
        fb::Xpb spb(Firebird::IXpbBuilder::SPB_START);
        spb.InsertTag(isc_action_svc_repair);
        spb.InsertString(isc_spb_dbname, database);
        // Full validation that goes on past checksum errors.
        spb.InsertInt(isc_spb_options,
                      isc_spb_rpr_validate_db | isc_spb_rpr_full | isc_spb_rpr_ignore_checksum);
        {
            const FbWait wait(name_, sockets_);
            handle_->start(&status, spb.length(), spb.buffer());
        }
    } catch (const EFbError& e) {
        noteDamage(e);
    }

    std::string output;
    // At most four summary errors are taken while reading; after the fourth the loop stops with
    // whatever output was read, each retry appending to the same output.
    for (int errors = 0; errors < kMaxDamageReplies; ++errors) {
        try {
            ReadOutput(output);
            break;
        } catch (const EFbError& e) {
            noteDamage(e);
        }
    }
    if (!damage.empty()) {
        // The summary starts on its own line after the output.
        if (!output.empty() && output.back() != '\n') output += '\n';
        output += damage;
    }

    FbValidation result;
    size_t start = 0;
    // Split at newlines: a trailing newline adds no empty last line, while an inner blank line
    // stays as an empty entry.
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        result.lines.push_back(output.substr(start, end - start));
        start = end + 1;
    }
    result.intact = damage.empty();
    // Intact only without a summary and with every line blank, so any printed line counts as a
    // finding; with no summary, empty output gives no lines and counts as intact.
    for (const std::string& line : result.lines) result.intact = result.intact && Blank(line);
    return result;
}

void FbService::Backup(const std::string& database, const std::string& backupFile) {
    if (!handle_) throw std::logic_error("service manager not attached");
    fb::Status status;
    fb::Xpb spb(Firebird::IXpbBuilder::SPB_START);
    spb.InsertTag(isc_action_svc_backup);
    spb.InsertString(isc_spb_dbname, database);
    spb.InsertString(isc_spb_bkp_file, backupFile);
    {
        const FbWait wait(name_, sockets_);
        handle_->start(&status, spb.length(), spb.buffer());
    }
    // The service's own failure comes back from the reads of its output.
    std::string output;
    // The text itself is dropped; the reads only run the backup to its end.
    ReadOutput(output);
}

void FbService::Restore(const std::string& backupFile, const std::string& database) {
    if (!handle_) throw std::logic_error("service manager not attached");
    fb::Status status;
    fb::Xpb spb(Firebird::IXpbBuilder::SPB_START);
    spb.InsertTag(isc_action_svc_restore);
    spb.InsertString(isc_spb_bkp_file, backupFile);
    spb.InsertString(isc_spb_dbname, database);
    // isc_spb_res_replace lets the restore overwrite an existing database file.
    spb.InsertInt(isc_spb_options, isc_spb_res_replace);
    {
        const FbWait wait(name_, sockets_);
        handle_->start(&status, spb.length(), spb.buffer());
    }
    std::string output;
    // As with Backup, the output is read only to wait for the end and to catch a failure.
    ReadOutput(output);
}

}  // namespace rendo
