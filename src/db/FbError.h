// A failure reported by the Firebird engine or client library.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace rendo {

// What the status vector says beyond its first code.
struct FbStatusDetail {
    std::vector<std::int64_t> codes;  // every engine code, the first one included
    int osError = 0;                  // the operating system's error (errno), 0 when none
    std::string file;                 // the file an I/O or permission error names, as written
};

class EFbError : public std::runtime_error {
public:
    EFbError(std::int64_t engineCode, int sqlCode, const std::string& message,
             FbStatusDetail detail = {})
        : std::runtime_error(message),
          engineCode_(engineCode),
          sqlCode_(sqlCode),
          detail_(std::move(detail)) {
        if (detail_.codes.empty() && engineCode_ != 0) detail_.codes.push_back(engineCode_);
    }

    // The first code of the status vector, e.g. 335544344 (isc_io_error).
    std::int64_t engineCode() const { return engineCode_; }
    // The SQL code the client library derives from the status vector, e.g. -902.
    int sqlCode() const { return sqlCode_; }
    // The engine's own text, one line per status entry.
    std::string message() const { return what(); }

    const std::vector<std::int64_t>& codes() const { return detail_.codes; }
    bool HasCode(std::int64_t code) const {
        for (std::int64_t c : detail_.codes)
            if (c == code) return true;
        return false;
    }
    int osError() const { return detail_.osError; }
    const std::string& file() const { return detail_.file; }

private:
    std::int64_t engineCode_;
    int sqlCode_;
    FbStatusDetail detail_;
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
