/*
 * Keeps per-operator text values in the system database table STYLECOLOR, keyed by operator code
 * and a normalised name. Reads and writes both go through RunOnSystemDatabase, which runs them in
 * the system database's transaction scope and catches database and standard exceptions instead of
 * letting them out. value_ holds the last value read or saved, and the lambdas fill it.
 */
#include "db/GamenKeyValue.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "controls/ErrorDetail.h"
#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbError.h"
#include "db/StatementFactory.h"
#include "env/AppEnvironment.h"
#include "text/Sjis.h"
#include "text/TextRoutines.h"

namespace rendo {

namespace {

constexpr const char* kKeyPrefix = "020-";
constexpr int kKeyBytes = 40;
constexpr int kValueBytes = 1024;
// Written by the accounting product's colour settings; never by a dialog.
constexpr int kNoColour = -1;

constexpr const char* kReadFailed = "前回の画面値の取得に失敗しました。";
constexpr const char* kWriteFailed = "画面値の保存に失敗しました。";

// Upper case for the single-byte letters only: a trail byte of a double-byte
// character may look like a lower-case letter.
std::string UpperSjis(std::string_view text) {
    std::string out(text);
    // Advances by whole characters, so "020-abc" becomes "020-ABC" while each double-byte
    // character is copied untouched.
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t len = SjisCharLen(out, i);
        if (len == 1 && out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 32);
        i += len;
    }
    return out;
}

// A null statement becomes a std::runtime_error, which RunOnSystemDatabase catches along with the
// other exceptions.
std::unique_ptr<FbStatement> Query(std::string_view sql) {
    std::unique_ptr<FbStatement> st = NewQuery(kAccDef, false, sql);
    if (!st) throw std::runtime_error("the statement could not be created");
    return st;
}

// Runs work in the system database's transaction. What fails in a
// transaction of its own is reported (the work is rolled back); in the
// caller's transaction the caller decides, so nothing is said.
template <typename Work>
void RunOnSystemDatabase(const char* location, const char* message, Work work) {
    // Read before the scope is made, so it tells whether the caller already had the transaction
    // active.
    const bool owned = !DM().IBTransactionDEF.active();
    try {
        TxScope scope(DM().IBTransactionDEF);
        work();
        scope.Commit();
    } catch (const EFbError& e) {
        // Nothing is rethrown. Database errors take the database report and other exceptions a
        // plain error message, each only when the transaction is owned.
        if (owned) ReportDbError(e, location, message, true);
    } catch (const std::exception& e) {
        if (owned) ShowErrorDetail(message, e.what(), MsgType::Error);
    }
}

}  // namespace

// Takes the operator code once, at construction.
TGamenKeyValue::TGamenKeyValue() : TGamenKeyValue(AppEnvironment().operatorCode) {}

TGamenKeyValue::TGamenKeyValue(int operatorCode) : operatorCode_(operatorCode) {}

std::string TGamenKeyValue::Key(const std::string& name) {
    return TrimWide(LeftFit(UpperSjis(kKeyPrefix + name), kKeyBytes));
}

std::string TGamenKeyValue::FukugenValue(const std::string& name) {
    // Cleared first, so a failure or a missing row returns an empty string.
    value_.clear();
    if (operatorCode_ == 0 || name.empty()) return value_;
    RunOnSystemDatabase("TGamenValue.FukugenValue", kReadFailed, [&] {
        auto st = Query(
            "SELECT SSTR FROM STYLECOLOR"
            " WHERE OPCODE=:OPCODE AND STYLENAME=:STYLENAME");
        st->SetInt32("OPCODE", operatorCode_);
        st->SetText("STYLENAME", Key(name));
        // Every matching row is fetched, and the last one fetched wins.
        st->Execute();
        while (st->Fetch()) value_ = st->getText("SSTR");
    });
    return value_;
}

void TGamenKeyValue::HozonValue(const std::string& name, const std::string& value) {
    if (operatorCode_ == 0 || name.empty()) return;
    value_ = TrimWide(value);
    // Trimmed again after the cut, since the cut can end on blanks.
    if (value_.size() > static_cast<std::size_t>(kValueBytes)) {
        value_ = TrimWide(LeftFit(value_, kValueBytes));
    }
    RunOnSystemDatabase("TGamenValue.HozonValue", kWriteFailed, [&] {
        const std::string key = Key(name);
        auto count = Query(
            "SELECT COUNT(OPCODE) AS RECCNT FROM STYLECOLOR"
            " WHERE OPCODE=:OPCODE AND STYLENAME=:STYLENAME");
        count->SetInt32("OPCODE", operatorCode_);
        count->SetText("STYLENAME", key);
        count->Execute();
        // An empty result counts as no row. The count statement is closed before the next
        // statement is made.
        const bool exists = count->Fetch() && count->getInt64("RECCNT") != 0;
        count->Close();
        std::unique_ptr<FbStatement> st;
        if (exists) {
            // The UPDATE rewrites the key columns with the same values its WHERE clause matches.
            st = Query(
                "UPDATE STYLECOLOR SET OPCODE=:OPCODE,STYLENAME=:STYLENAME,"
                "LINECOLOR1=:LINECOLOR1,LINECOLOR2=:LINECOLOR2,LINECOLOR3=:LINECOLOR3,"
                "LINECOLOR4=:LINECOLOR4,LINECOLOR5=:LINECOLOR5,NETCOLOR1=:NETCOLOR1,"
                "NETCOLOR2=:NETCOLOR2,SSTR=:SSTR"
                " WHERE OPCODE=:OPCODE AND STYLENAME=:STYLENAME");
        } else {
            st = Query(
                "INSERT INTO STYLECOLOR(OPCODE,STYLENAME,LINECOLOR1,LINECOLOR2,LINECOLOR3,"
                "LINECOLOR4,LINECOLOR5,NETCOLOR1,NETCOLOR2,SSTR)"
                " VALUES(:OPCODE,:STYLENAME,:LINECOLOR1,:LINECOLOR2,:LINECOLOR3,:LINECOLOR4,"
                ":LINECOLOR5,:NETCOLOR1,:NETCOLOR2,:SSTR)");
        }
        st->SetInt32("OPCODE", operatorCode_);
        st->SetText("STYLENAME", key);
        for (const char* column : {"LINECOLOR1", "LINECOLOR2", "LINECOLOR3", "LINECOLOR4",
                                   "LINECOLOR5", "NETCOLOR1", "NETCOLOR2"}) {
            // The colour columns get kNoColour, since this row carries only SSTR.
            st->SetInt32(column, kNoColour);
        }
        st->SetText("SSTR", value_);
        st->Execute();
    });
}

}  // namespace rendo
