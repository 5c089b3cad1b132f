#include "db/FbStatus.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#ifndef _WIN32
#include <langinfo.h>
#endif

namespace rendo::fb {

namespace {

#ifndef _WIN32
bool Utf8CharacterType() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}
#endif

// File names go to the engine as UTF-8, and the client library and the
// embedded engine turn them into the system's names by the C library's
// character type. A program starts in the C locale, which holds no name
// outside ASCII: the environment's is taken, else a UTF-8 one.
void UseUtf8FileNames() {
#ifndef _WIN32
    if (Utf8CharacterType()) return;
    if (std::setlocale(LC_CTYPE, "") && Utf8CharacterType()) return;
    std::setlocale(LC_CTYPE, "C.UTF-8");
#endif
}

}  // namespace

Firebird::IMaster* Master() {
    static Firebird::IMaster* master = [] {
        UseUtf8FileNames();
        return Firebird::fb_get_master_interface();
    }();
    return master;
}

Firebird::IUtil* Util() {
    return Master()->getUtilInterface();
}

namespace {

// The error number whose system text this is, among those that tell a
// file's rights or absence; 0 for any other. (POSIX texts, and Windows'.)
int OsErrorOfText(const char* text) {
    if (!text) return 0;
    const std::string t = text;
    for (int code : {EACCES, EPERM, ENOENT, ENOTDIR, EROFS, ENOSPC})
        if (t == std::strerror(code)) return code;
    if (t.find("Access is denied") != std::string::npos) return EACCES;
    if (t.find("cannot find the") != std::string::npos) return ENOENT;
    return 0;
}

// The engine codes, the operating system's error and the file of an I/O
// error, which tell a damaged file from one that cannot be reached.
FbStatusDetail DetailOf(const intptr_t* v) {
    FbStatusDetail detail;
    std::int64_t current = 0;
    int strings = 0;
    std::string object;
    auto noteString = [&](const char* s) {
        if (!s) return;
        ++strings;
        // isc_io_error: the operation, then the file.
        if (current == isc_io_error && strings == 2) detail.file = s;
        // isc_no_priv: the access, the kind of object, then its name.
        if (current == isc_no_priv && strings == 2) object = s;
        if (current == isc_no_priv && strings == 3 && object == "database") detail.file = s;
    };
    while (v && *v != isc_arg_end) {
        const intptr_t kind = *v++;
        switch (kind) {
            case isc_arg_gds:
                current = *v++;
                strings = 0;
                detail.codes.push_back(current);
                break;
            case isc_arg_interpreted:
                // A server sends the operating system's error as its text.
                if (detail.osError == 0)
                    detail.osError = OsErrorOfText(reinterpret_cast<const char*>(*v));
                noteString(reinterpret_cast<const char*>(*v++));
                break;
            case isc_arg_string:
            case isc_arg_sql_state:
                noteString(reinterpret_cast<const char*>(*v++));
                break;
            case isc_arg_cstring:
                v += 2;
                break;
            case isc_arg_unix:
            case isc_arg_win32:
                if (detail.osError == 0) detail.osError = static_cast<int>(*v);
                ++v;
                break;
            default:
                ++v;
                break;
        }
    }
    return detail;
}

}  // namespace

EFbError ErrorFromStatus(Firebird::IStatus* status) {
    const intptr_t* errors = status->getErrors();
    std::int64_t code = (errors[0] == isc_arg_gds) ? errors[1] : 0;
    int sqlCode = static_cast<int>(isc_sqlcode(errors));

    std::vector<char> buffer(4096);
    unsigned length =
        Util()->formatStatus(buffer.data(), static_cast<unsigned>(buffer.size()), status);
    std::string text(buffer.data(), std::min<size_t>(length, buffer.size()));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
    // Some codes have no message in the client's table: the code stands in.
    if (text.find_first_not_of(" \r\n") == std::string::npos)
        text = "Firebird error " + std::to_string(code);
    return EFbError(code, sqlCode, text, DetailOf(errors));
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
