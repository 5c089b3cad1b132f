// The UDR entry points of the system database's file procedures; the
// declarations are books/system/qxaccdef-udr.sql. Texts arrive as UTF-8
// (the parameters are declared CHARACTER SET UTF8), which is also how the
// server's file system names files. Each procedure returns one row.
#include "DataRoots.h"
#include "ServerFiles.h"
#include "UdrMessages.h"

using namespace rendo::udr;

// FILEOPERATION(MODE, FILEPATH1, FILEPATH2) RETURNS (WBOOL)
FB_UDR_BEGIN_PROCEDURE(fileoperation)
using InMessage = FileOperationIn;
using OutMessage = WboolOut;

FB_UDR_EXECUTE_PROCEDURE {
    const bool done = FileOperation(in->mode.view(in->modeNull), in->path1.view(in->path1Null),
                                    in->path2.view(in->path2Null), ConfiguredRoots());
    out->wboolNull = FB_FALSE;
    out->wbool = done ? 1 : 0;
}

FB_UDR_FETCH_PROCEDURE {
    if (fetched) return false;
    fetched = true;
    return true;
}

bool fetched = false;
FB_UDR_END_PROCEDURE

// DIRECTORYTEST(MODE, FILEPATH1) RETURNS (WBOOL)
FB_UDR_BEGIN_PROCEDURE(directorytest)
using InMessage = DirectoryTestIn;
using OutMessage = WboolOut;

FB_UDR_EXECUTE_PROCEDURE {
    const bool done = DirectoryTest(in->mode.view(in->modeNull), in->path1.view(in->path1Null),
                                    ConfiguredRoots());
    out->wboolNull = FB_FALSE;
    out->wbool = done ? 1 : 0;
}

FB_UDR_FETCH_PROCEDURE {
    if (fetched) return false;
    fetched = true;
    return true;
}

bool fetched = false;
FB_UDR_END_PROCEDURE

// LONGTOSHORTFILENAME(LONGNAME) RETURNS (SHORTNAME)
FB_UDR_BEGIN_PROCEDURE(longtoshortfilename)
using InMessage = PathMessage;
using OutMessage = PathMessage;

FB_UDR_EXECUTE_PROCEDURE {
    out->pathNull = FB_FALSE;
    out->path.assign(LongToShortFileName(in->path.view(in->pathNull), ConfiguredRoots()));
}

FB_UDR_FETCH_PROCEDURE {
    if (fetched) return false;
    fetched = true;
    return true;
}

bool fetched = false;
FB_UDR_END_PROCEDURE

FB_UDR_IMPLEMENT_ENTRY_POINT

namespace {

// The registration list the entry point is handed is allocated by the UDR
// header and never freed; the library frees it when it is unloaded, so that
// a process running the embedded engine ends without a leak.
struct RegistrationListRelease {
    ~RegistrationListRelease() {
        auto* node = Firebird::Udr::regProcedures;
        while (node) {
            auto* next = node->next;
            delete node;
            node = next;
        }
        Firebird::Udr::regProcedures = nullptr;
    }
} registrationListRelease;

}  // namespace
