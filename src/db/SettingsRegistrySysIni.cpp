/*
 * Reads and writes the numbered rows of the SYSTEMINI table in the system database, and pulls
 * "KEY=value" lines out of a text. GetSysIni and SetSysIni each build their statements through
 * Query and run them as a lambda inside RunReported. RunReported puts the work in a scope on
 * IBTransactionDEF and commits it. It reports errors only when that transaction was not already
 * active on entry; otherwise it rethrows them to the caller. SysIniLine does no database work.
 */
#include "db/SettingsRegistrySysIni.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "controls/ErrorDetail.h"
#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbError.h"
#include "db/StatementFactory.h"

namespace rendo {

namespace {

// The message shown when GetSysIni fails outside a caller's transaction; kSetFailed is its
// counterpart for SetSysIni.
constexpr const char* kGetFailed =
    "システム情報の取得に失敗しました。\rアプリケーションを終了します。";
constexpr const char* kSetFailed =
    "システム情報の書き込みに失敗しました。\r現在のシステム設定は保存されません。";

// A null statement becomes an exception so that RunReported sends it through its std::exception
// branch like any other failure.
std::unique_ptr<FbStatement> Query(std::string_view sql) {
    std::unique_ptr<FbStatement> st = NewQuery(kAccDef, false, sql);
    if (!st) throw std::runtime_error("the statement could not be created");
    return st;
}

// Inside a caller's transaction the caller decides; otherwise the error is
// reported here.
template <typename Work>
bool RunReported(Work work, const char* location, const char* message) {
    FbTransaction& tr = DM().IBTransactionDEF;
    // This is sampled before the scope is opened, because the check is whether the caller had
    // already started the transaction.
    const bool own = !tr.active();
    try {
        TxScope tx(tr);
        work();
        tx.Commit();
        return true;
    } catch (const EFbError& e) {
        if (!own) throw;
        ReportDbError(e, location, message, true);
    } catch (const std::exception& e) {
        if (!own) throw;
        ShowErrorDetail(message, e.what(), MsgType::Error);
    }
    // Reached only after a reported error, so false always means the error has already been shown
    // to the operator.
    return false;
}

}  // namespace

bool GetSysIni(TSystemIniRec& record) {
    // The values are cleared before the query, so a missing row, a duplicate row or a failure all
    // leave zeros and an empty SStr. A missing row still returns true.
    record.Reserve1 = record.Reserve2 = record.Reserve3 = record.Reserve4 = record.Reserve5 = 0;
    record.SStr.clear();
    return RunReported(
        [&] {
            auto st = Query(
                "SELECT RESERVE1,RESERVE2,RESERVE3,RESERVE4,RESERVE5,SSTR FROM SYSTEMINI"
                " WHERE REC=:REC");
            st->SetInt32("REC", record.Rec);
            st->Execute();
            // This returns from the lambda, not from GetSysIni, so the empty result is still
            // committed and reported as success.
            if (!st->Fetch()) return;
            TSystemIniRec row;
            row.Rec = record.Rec;
            row.Reserve1 = st->getInt32("RESERVE1");
            row.Reserve2 = st->getInt32("RESERVE2");
            row.Reserve3 = st->getInt32("RESERVE3");
            row.Reserve4 = st->getInt32("RESERVE4");
            row.Reserve5 = st->getInt32("RESERVE5");
            row.SStr = st->getText("SSTR");
            // A second fetch that succeeds means REC is not unique. The record is then left
            // cleared rather than filled from an arbitrary row.
            if (!st->Fetch()) record = row;
        },
        "TDM.GetSysIni", kGetFailed);
}

bool SetSysIni(const TSystemIniRec& record) {
    return RunReported(
        [&] {
            // The count decides between UPDATE and INSERT. Inside one transaction, both statements
            // see the same state.
            auto count = Query("SELECT COUNT(REC) AS RECCNT FROM SYSTEMINI WHERE REC=:REC");
            count->SetInt32("REC", record.Rec);
            count->Execute();
            const bool exists = count->Fetch() && count->getInt64("RECCNT") != 0;
            // The count's cursor is closed before the write statement on the same transaction
            // runs.
            count->Close();
            auto st = exists ? Query(
                                   "UPDATE SYSTEMINI SET RESERVE1=:RESERVE1,RESERVE2=:RESERVE2,"
                                   "RESERVE3=:RESERVE3,RESERVE4=:RESERVE4,RESERVE5=:RESERVE5,"
                                   "SSTR=:SSTR WHERE REC=:REC")
                             : Query(
                                   "INSERT INTO SYSTEMINI(REC,RESERVE1,RESERVE2,RESERVE3,RESERVE4,"
                                   "RESERVE5,SSTR) VALUES(:REC,:RESERVE1,:RESERVE2,:RESERVE3,"
                                   ":RESERVE4,:RESERVE5,:SSTR)");
            st->SetInt32("REC", record.Rec);
            st->SetInt32("RESERVE1", record.Reserve1);
            st->SetInt32("RESERVE2", record.Reserve2);
            st->SetInt32("RESERVE3", record.Reserve3);
            st->SetInt32("RESERVE4", record.Reserve4);
            st->SetInt32("RESERVE5", record.Reserve5);
            st->SetText("SSTR", record.SStr);
            st->Execute();
        },
        "TDM.SetSysIni", kSetFailed);
}

std::string SysIniLine(const std::string& text, const std::string& key) {
    const std::string prefix = key + "=";
    std::size_t pos = 0;
    // Using <= lets a text that ends in a line break still yield its final empty line. The break
    // below ends the loop once the last line has been checked.
    while (pos <= text.size()) {
        // CR and LF each end a line, so "\r\n" yields an empty line between them, which matches no
        // prefix. For "NAME=A\r\nTEL=1" with key "TEL", the lines are "NAME=A", "" and "TEL=1",
        // and the result is "1".
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        // The match is case-sensitive, and the first matching line wins. An empty key matches any
        // line that starts with "=".
        if (line.substr(0, prefix.size()) == prefix) return std::string(line.substr(prefix.size()));
        if (end == text.size()) break;
        pos = end + 1;
    }
    return {};
}

}  // namespace rendo
