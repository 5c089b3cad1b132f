#include "db/FbFailure.h"

#include <cerrno>
#include <cstdint>
#include <initializer_list>

namespace rendo {
namespace {

bool AnyOf(const EFbError& e, std::initializer_list<std::int64_t> codes) {
    for (std::int64_t code : codes)
        if (e.HasCode(code)) return true;
    return false;
}

// The file's own pages or structures are wrong.
constexpr std::initializer_list<std::int64_t> kDamage = {
    335544323,  // isc_bad_db_format: not a valid database
    335544333,  // isc_bug_check: internal consistency check
    335544335,  // isc_db_corrupt: database file appears corrupt
    335544384,  // isc_badblk: bad block
    335544403,  // isc_badpagtyp: wrong page type
    335544404,  // isc_corrupt: database corrupted
    335544405,  // isc_badpage: bad page number
    335544649,  // isc_bad_checksum
    335544650,  // isc_page_type_err
    335545043,  // a page of garbage reads as encrypted
    335740952,  // summary of validation errors
};

constexpr std::initializer_list<std::int64_t> kAccess = {
    335544352,  // isc_no_priv
    335544472,  // isc_login
    335545106,  // isc_login_error
    335544788,  // isc_adm_task_denied
    335544790,  // isc_insufficient_svc_privileges
};

constexpr std::initializer_list<std::int64_t> kEnvironment = {
    335544373,  // isc_sys_request: mostly the lock folder
    335544992,  // isc_lock_dir_access
    335544424,  // isc_no_lock_mgr
    335544432,  // isc_lockmanerr
    335544765,  // isc_read_only_database
    335544528,  // isc_shutdown
    335544506,  // isc_shutinprog
};

constexpr std::initializer_list<std::int64_t> kUnreachable = {
    335544721,  // isc_network_error
    335544722,  // isc_net_connect_err
    335544723,  // isc_net_connect_listen_err
    335544704,  // isc_net_lookup_err
    335544726,  // isc_net_read_err
    335544727,  // isc_net_write_err
    335544741,  // isc_lost_db_connection
    335544648,  // isc_conn_lost
    335544856,  // isc_att_shutdown
    335544375,  // isc_unavailable
};

constexpr std::int64_t isc_io_error = 335544344;

FbFailure ByOsError(int os) {
    switch (os) {
        case EACCES:
        case EPERM:
            return FbFailure::Access;
        case ENOENT:
        case ENOTDIR:
            return FbFailure::Missing;
        case EROFS:
        case ENOSPC:
#ifdef EDQUOT  // not on Windows
        case EDQUOT:
#endif
        case EMFILE:
        case ENFILE:
            return FbFailure::Environment;
        default:
            return FbFailure::Other;
    }
}

}  // namespace

FbFailure ClassifyFbError(const EFbError& e) {
    // What keeps the engine from the file comes first: the file may be
    // whole behind it.
    if (const FbFailure os = ByOsError(e.osError()); os != FbFailure::Other) return os;
    if (AnyOf(e, kUnreachable)) return FbFailure::Unreachable;
    if (AnyOf(e, kAccess)) return FbFailure::Access;
    if (AnyOf(e, kEnvironment)) return FbFailure::Environment;
    if (AnyOf(e, kDamage)) return FbFailure::Damage;
    // An I/O error without a known cause (the disk itself) is no proof of damage.
    return FbFailure::Other;
}

}  // namespace rendo
