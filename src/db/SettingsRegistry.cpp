/*
 * Serves three key/value tables through one read path. ReadOrInsert runs a table's select for a
 * key. When no row comes back, it inserts the key with its type and default, so a key exists from
 * its first read on. RegTable holds the SQL and column names that differ between ACCREG, SYSREG
 * and MSD_HOUKOKU, and a key binder fills the key parameters on each statement. The ACCREG and
 * MSD_HOUKOKU calls let errors propagate, while the SYSREG calls catch and report them and answer
 * false. Key texts go in through Utf8ToSjis, and stored texts come back unconverted.
 */
#include "db/SettingsRegistry.h"

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include "controls/ErrorDetail.h"
#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbError.h"
#include "db/StatementFactory.h"
#include "env/AppEnvironment.h"
#include "text/Sjis.h"

namespace rendo {

namespace {

// Runs the statement on the named database. A null statement becomes a runtime_error, so callers
// meet one failure path instead of a null pointer.
std::unique_ptr<FbStatement> Query(const char* database, std::string_view sql) {
    std::unique_ptr<FbStatement> st = NewQuery(database, false, sql);
    if (!st) throw std::runtime_error("the statement could not be created");
    return st;
}

// A registry table: the select of a key's stored text, the insert of a new
// key, and the names of the type and text (text is both the select's column
// and the insert's parameter).
struct RegTable {
    const char* database;
    const char* select;
    const char* insert;
    // Named only as an insert parameter. The SYSREG select does not read it, and ReadOrInsert
    // reads only the text column from any select.
    const char* type;
    const char* text;
};

constexpr RegTable kAccReg{
    .database = kAccDat,
    .select = "SELECT ATYPE,ATEXT FROM ACCREG WHERE AGROUP=:AGROUP AND ACODE=:ACODE ",
    .insert = "INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT) VALUES(:AGROUP,:ACODE,:ATYPE,:ATEXT)",
    .type = "ATYPE",
    .text = "ATEXT",
};
// Keyed by an integer operator code and a key text, so funcGetSysReg binds the key with its own
// lambda rather than GroupAndCode.
constexpr RegTable kSysReg{
    .database = kAccDef,
    .select = "SELECT STEXT FROM SYSREG WHERE OPCODE=:OPCODE AND SCODE=:SCODE ",
    .insert = "INSERT INTO SYSREG(OPCODE,SCODE,STYPE,STEXT) VALUES(:OPCODE,:SCODE,:STYPE,:STEXT )",
    .type = "STYPE",
    .text = "STEXT",
};
// Holds texts only: GetHoukoku returns the stored text without converting it to a typed value.
constexpr RegTable kHoukoku{
    .database = kAccDat,
    .select = "SELECT MDTEXT1 FROM MSD_HOUKOKU WHERE MDGROUP=:MDGROUP AND MDCODE=:MDCODE ",
    .insert =
        "INSERT INTO MSD_HOUKOKU(MDGROUP,MDCODE,MDTYPE,MDTEXT1) "
        "VALUES(:MDGROUP,:MDCODE,:MDTYPE,:MDTEXT1)",
    .type = "MDTYPE",
    .text = "MDTEXT1",
};

// The stored text of the key bindKey names; a key not there yet is inserted
// with type and defaultText, and nullopt comes back.
template <class BindKey>
std::optional<std::string> ReadOrInsert(const RegTable& table, BindKey bindKey,
                                        const std::string& type, const std::string& defaultText) {
    auto st = Query(table.database, table.select);
    // The binder runs again on the insert below because that is a fresh statement with the same
    // key parameter names.
    bindKey(*st);
    st->Execute();
    if (st->Fetch()) {
        // Handed back as stored Shift_JIS bytes without conversion; it may be empty.
        std::string stored = st->getText(table.text);
        st->Close();
        return stored;
    }
    auto ins = Query(table.database, table.insert);
    bindKey(*ins);
    // Only the type name is converted, because defaultText is already in stored form and is
    // written as given.
    ins->SetText(table.type, Utf8ToSjis(type));
    ins->SetText(table.text, defaultText);
    ins->Execute();
    // nullopt rather than defaultText, so each caller decides what a new key yields: GetAccReg and
    // funcGetSysReg fall back to the default, and GetHoukoku applies its own fallback.
    return std::nullopt;
}

// Binds the key of a user-database registry: its group and code.
auto GroupAndCode(const char* groupName, const std::string& group, const char* codeName,
                  const std::string& code) {
    // Copies the two parameter names but holds group and code by reference. The binder must
    // therefore run while the caller's strings are alive, as it does inside the single
    // ReadOrInsert call.
    return [=, &group, &code](FbStatement& st) {
        st.SetText(groupName, Utf8ToSjis(group));
        st.SetText(codeName, Utf8ToSjis(code));
    };
}

// Shown by the SYSREG handlers below for a failed read and a failed write.
constexpr const char* kGetSysRegFailed = "システム共通変数の取得に失敗しました。";
constexpr const char* kPutSysRegFailed = "システム共通変数の保存に失敗しました。";

}  // namespace

TRegValue GetAccReg(const std::string& group, const std::string& key, const std::string& type,
                    const std::string& defaultText) {
    TxScope tx(DM().IBTransactionDAT);
    // For a new key, defaultText is converted instead of a stored text. The first read of a key
    // therefore yields the same value as later reads of the inserted row.
    const std::string stored =
        ReadOrInsert(kAccReg, GroupAndCode("AGROUP", group, "ACODE", key), type, defaultText)
            .value_or(defaultText);
    tx.Commit();
    return RegValueFromText(type, stored, true);
}

void PutAccReg(const std::string& group, const std::string& key, const std::string& type,
               const TRegValue& value) {
    TxScope tx(DM().IBTransactionDAT);
    // The count decides between update and insert; when no row is fetched the key counts as
    // absent.
    auto count = Query(kAccDat,
                       "SELECT COUNT(AGROUP) AS RECCNT FROM ACCREG"
                       " WHERE (AGROUP=:AGROUP) AND (ACODE=:ACODE)");
    count->SetText("AGROUP", Utf8ToSjis(group));
    count->SetText("ACODE", Utf8ToSjis(key));
    count->Execute();
    const bool exists = count->Fetch() && count->getInt64("RECCNT") != 0;
    count->Close();

    std::unique_ptr<FbStatement> st;
    // An existing row keeps its ATYPE, because type is written only when the key is inserted. A
    // key stored under one type and put with another keeps the stored type.
    if (exists) {
        st = Query(kAccDat,
                   "UPDATE ACCREG SET ATEXT=:ATEXT"
                   " WHERE AGROUP=:AGROUP AND ACODE=:ACODE");
    } else {
        st = Query(kAccDat, kAccReg.insert);
        st->SetText("ATYPE", Utf8ToSjis(type));
    }
    // Bound after the choice because both statements use the same AGROUP, ACODE and ATEXT
    // parameter names.
    st->SetText("AGROUP", Utf8ToSjis(group));
    st->SetText("ACODE", Utf8ToSjis(key));
    st->SetText("ATEXT", RegValueToText(value));
    st->Execute();
    tx.Commit();
}

// A key that is not stored deletes no row and raises no error.
void DeleteAccReg(const std::string& group, const std::string& key) {
    TxScope tx(DM().IBTransactionDAT);
    auto st = Query(kAccDat, "DELETE FROM ACCREG WHERE (AGROUP=:AGROUP) AND (ACODE=:ACODE)");
    st->SetText("AGROUP", Utf8ToSjis(group));
    st->SetText("ACODE", Utf8ToSjis(key));
    st->Execute();
    tx.Commit();
}

bool funcGetSysReg(const std::string& key, const std::string& type, TRegValue& value,
                   int operatorCode, const std::string& defaultText) {
    try {
        TxScope tx(DM().IBTransactionDEF);
        // The operator code is bound as an integer, unlike the text keys of the other tables.
        const auto bindKey = [&](FbStatement& st) {
            st.SetInt32("OPCODE", operatorCode);
            st.SetText("SCODE", Utf8ToSjis(key));
        };
        const std::string stored =
            ReadOrInsert(kSysReg, bindKey, type, defaultText).value_or(defaultText);
        tx.Commit();
        // Assigned only after the commit, so any failure above leaves the caller's value
        // untouched.
        value = RegValueFromText(type, stored, false);
        return true;
    } catch (const EFbError& e) {
        ReportDbError(e, "TDM.funcGetSysReg", kGetSysRegFailed, true);
    } catch (const std::exception& e) {
        ShowErrorDetail(kGetSysRegFailed, e.what(), MsgType::Error);
    }
    return false;
}

bool funcGetSysReg(const std::string& key, const std::string& type, TRegValue& value,
                   const std::string& defaultText) {
    // Uses the logged-on operator's code from the environment.
    return funcGetSysReg(key, type, value, AppEnvironment().operatorCode, defaultText);
}

// Only updates. A key never read has no row, so the UPDATE touches nothing and the call still
// returns true.
bool funcPutSysReg(const std::string& key, const std::string& /*type*/, int operatorCode,
                   const TRegValue& value) {
    try {
        TxScope tx(DM().IBTransactionDEF);
        auto st =
            Query(kAccDef, "UPDATE SYSREG SET STEXT=:STEXT WHERE OPCODE=:OPCODE AND SCODE=:SCODE ");
        st->SetText("STEXT", RegValueToText(value));
        st->SetInt32("OPCODE", operatorCode);
        st->SetText("SCODE", Utf8ToSjis(key));
        st->Execute();
        tx.Commit();
        return true;
    } catch (const EFbError& e) {
        ReportDbError(e, "TDM.funcPutSysReg", kPutSysRegFailed, true);
    } catch (const std::exception& e) {
        ShowErrorDetail(kPutSysRegFailed, e.what(), MsgType::Error);
    }
    return false;
}

bool funcPutSysReg(const std::string& key, const std::string& type, const TRegValue& value) {
    return funcPutSysReg(key, type, AppEnvironment().operatorCode, value);
}

std::string GetHoukoku(const std::string& group, const std::string& key, const std::string& type,
                       const std::string& defaultText) {
    // Example: with defaultText empty and no row yet, an empty text is inserted and the result is
    // " ". A stored "ABC" gives "ABC".
    std::string result = defaultText.empty() ? " " : defaultText;
    // The caller's transaction is joined and left to the caller: committing
    // it here would end the caller's work half-way.
    TxScope tx(DM().IBTransactionDAT);
    std::optional<std::string> stored =
        ReadOrInsert(kHoukoku, GroupAndCode("MDGROUP", group, "MDCODE", key), type, defaultText);
    // An empty stored text counts as absent, so the fallback also applies to a row that exists
    // with no text.
    if (stored && !stored->empty()) result = std::move(*stored);
    tx.Commit();
    return result;
}

}  // namespace rendo
