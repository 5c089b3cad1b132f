// A failure reported by the Firebird engine or client library.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace rendo {

class EFbError : public std::runtime_error {
public:
    EFbError(std::int64_t engineCode, int sqlCode, const std::string& message)
        : std::runtime_error(message), engineCode_(engineCode), sqlCode_(sqlCode) {}

    // The first code of the status vector, e.g. 335544344 (isc_io_error).
    std::int64_t engineCode() const { return engineCode_; }
    // The SQL code the client library derives from the status vector, e.g. -902.
    int sqlCode() const { return sqlCode_; }
    // The engine's own text, one line per status entry.
    std::string message() const { return what(); }

private:
    std::int64_t engineCode_;
    int sqlCode_;
};

// Engine codes the callers test.
namespace FbCode {
constexpr std::int64_t BadDpbContent = 335544325;     // isc_bad_dpb_content
constexpr std::int64_t Deadlock = 335544336;          // isc_deadlock: row update conflicts
constexpr std::int64_t IoError = 335544344;           // isc_io_error
constexpr std::int64_t LockConflict = 335544345;      // isc_lock_conflict: e.g. object in use
constexpr std::int64_t Login = 335544472;             // isc_login
constexpr std::int64_t NetworkError = 335544721;      // isc_network_error
constexpr std::int64_t NetReadError = 335544726;      // isc_net_read_err
constexpr std::int64_t NetWriteError = 335544727;     // isc_net_write_err
constexpr std::int64_t LostDbConnection = 335544741;  // isc_lost_db_connection
constexpr std::int64_t AttShutdown = 335544856;       // isc_att_shutdown
}  // namespace FbCode

// The connection to the server is gone. A server that went down under an
// open attachment reports a failed read or write, not isc_network_error;
// each means the same to the caller: reopen, nothing else is wrong.
constexpr bool IsConnectionLost(std::int64_t code) {
    return code == FbCode::NetworkError || code == FbCode::NetReadError ||
           code == FbCode::NetWriteError || code == FbCode::LostDbConnection ||
           code == FbCode::AttShutdown;
}

}  // namespace rendo
