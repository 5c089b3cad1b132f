// Helpers shared by the parts of TDataSentakuListCtl.
#pragma once

#include <string>
#include <string_view>

#include "datalist/DataListRec.h"
#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbError.h"
#include "db/FbStatement.h"
#include "env/AppEnvironment.h"

namespace rendo::datalist {

// The list columns of a select, in the order the product reads them.
inline constexpr const char* kColumns =
    "REC,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,"
    "KYOYULOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK,GASSAN,DATACODE,"
    "DATA_STATUS,YOBI1,YOBI2,YOBI3";
inline constexpr const char* kChildColumns =
    "REC,ROWNO,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,"
    "KYOYULOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK,GASSAN,DATACODE,"
    "DATA_STATUS,YOBI1,YOBI2,YOBI3";
inline constexpr const char* kServerColumns =
    "REC,ENTTEXT,SHOUGOU,PASNAME,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,TANTOU,"
    "VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK,GASSAN,DATACODE,DATA_STATUS,"
    "YOBI1,YOBI2,YOBI3";
inline constexpr const char* kServerChildColumns =
    "REC,ROWNO,ENTTEXT,SHOUGOU,PASNAME,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,TANTOU,"
    "VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK,GASSAN,DATACODE,DATA_STATUS,"
    "YOBI1,YOBI2,YOBI3";

inline FbStatement Statement(std::string_view sql) {
    return FbStatement(DM().IBDatabaseDEF, DM().IBTransactionDEF, sql);
}

inline int GroupId() {
    return AppEnvironment().groupId;
}

// ASCII letters upper-cased, double-byte characters left as they are (as
// the database's UPPER does for SJIS_0208).
std::string UpperSjis(std::string_view text);
// Blank after trimming half- and full-width spaces.
bool IsBlankText(std::string_view text);
// On a network share (after the universal-name expansion).
bool IsNetworkPath(const std::string& path);
// The first character of a path, as the server tables key their rows.
std::string DriveLetter(const std::string& path);
// The day of a "yyyy/mm/dd" text of the data information; 0 when unreadable.
double SlashTextDay(const std::string& text);
// A child row also belongs to the first loaded parent with its REC.
void AttachChild(TDataSentakuRecArray& rows, const TDataListRec& child);
// Binds every parameter of the statement that names a list column from the
// record (GROUPID from the operator's group); others are left to the caller.
void BindRecord(FbStatement& st, const TDataListRec& rec);

// Runs f; a database error is reported under "TDataSentakuListCtl.<op>"
// and gives false when report is set, else goes on to the caller.
template <class F>
bool Guarded(const char* op, const char* message, bool report, F&& f) {
    try {
        f();
        return true;
    } catch (const EFbError& e) {
        if (!report) throw;
        ReportDbError(e, std::string("TDataSentakuListCtl.") + op, message, true);
        return false;
    }
}

}  // namespace rendo::datalist
