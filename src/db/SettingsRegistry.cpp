#include "db/SettingsRegistry.h"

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

namespace rendo {

namespace {

std::unique_ptr<FbStatement> Query(const char* database, std::string_view sql) {
    std::unique_ptr<FbStatement> st = NewQuery(database, false, sql);
    if (!st) throw std::runtime_error("the statement could not be created");
    return st;
}

constexpr const char* kGetSysRegFailed = "システム共通変数の取得に失敗しました。";
constexpr const char* kPutSysRegFailed = "システム共通変数の保存に失敗しました。";

}  // namespace

TRegValue GetAccReg(const std::string& group, const std::string& key, const std::string& type,
                    const std::string& defaultText) {
    TxScope tx(DM().IBTransactionDAT);
    auto st =
        Query(kAccDat, "SELECT ATYPE,ATEXT FROM ACCREG WHERE AGROUP=:AGROUP AND ACODE=:ACODE ");
    st->SetText("AGROUP", Utf8ToSjis(group));
    st->SetText("ACODE", Utf8ToSjis(key));
    st->Execute();
    std::string stored;
    if (st->Fetch()) {
        stored = st->getText("ATEXT");
        st->Close();
    } else {
        auto ins = Query(kAccDat,
                         "INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT) "
                         "VALUES(:AGROUP,:ACODE,:ATYPE,:ATEXT)");
        ins->SetText("AGROUP", Utf8ToSjis(group));
        ins->SetText("ACODE", Utf8ToSjis(key));
        ins->SetText("ATYPE", Utf8ToSjis(type));
        ins->SetText("ATEXT", defaultText);
        ins->Execute();
        stored = defaultText;
    }
    tx.Commit();
    return RegValueFromText(type, stored, true);
}

void PutAccReg(const std::string& group, const std::string& key, const std::string& type,
               const TRegValue& value) {
    TxScope tx(DM().IBTransactionDAT);
    auto count = Query(kAccDat,
                       "SELECT COUNT(AGROUP) AS RECCNT FROM ACCREG"
                       " WHERE (AGROUP=:AGROUP) AND (ACODE=:ACODE)");
    count->SetText("AGROUP", Utf8ToSjis(group));
    count->SetText("ACODE", Utf8ToSjis(key));
    count->Execute();
    const bool exists = count->Fetch() && count->getInt64("RECCNT") != 0;
    count->Close();

    std::unique_ptr<FbStatement> st;
    if (exists) {
        st = Query(kAccDat,
                   "UPDATE ACCREG SET ATEXT=:ATEXT"
                   " WHERE AGROUP=:AGROUP AND ACODE=:ACODE");
    } else {
        st = Query(kAccDat,
                   "INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT)"
                   " VALUES(:AGROUP,:ACODE,:ATYPE,:ATEXT)");
        st->SetText("ATYPE", Utf8ToSjis(type));
    }
    st->SetText("AGROUP", Utf8ToSjis(group));
    st->SetText("ACODE", Utf8ToSjis(key));
    st->SetText("ATEXT", RegValueToText(value));
    st->Execute();
    tx.Commit();
}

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
        auto st = Query(kAccDef, "SELECT STEXT FROM SYSREG WHERE OPCODE=:OPCODE AND SCODE=:SCODE ");
        st->SetInt32("OPCODE", operatorCode);
        st->SetText("SCODE", Utf8ToSjis(key));
        st->Execute();
        std::string stored;
        if (st->Fetch()) {
            stored = st->getText("STEXT");
            st->Close();
        } else {
            auto ins = Query(kAccDef,
                             "INSERT INTO SYSREG(OPCODE,SCODE,STYPE,STEXT) "
                             "VALUES(:OPCODE,:SCODE,:STYPE,:STEXT )");
            ins->SetInt32("OPCODE", operatorCode);
            ins->SetText("SCODE", Utf8ToSjis(key));
            ins->SetText("STYPE", Utf8ToSjis(type));
            ins->SetText("STEXT", defaultText);
            ins->Execute();
            stored = defaultText;
        }
        tx.Commit();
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
    return funcGetSysReg(key, type, value, AppEnvironment().operatorCode, defaultText);
}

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
    std::string result = defaultText.empty() ? " " : defaultText;
    // The caller's transaction is joined and left to the caller: committing
    // it here would end the caller's work half-way.
    TxScope tx(DM().IBTransactionDAT);
    auto st = Query(kAccDat,
                    "SELECT MDTEXT1 FROM MSD_HOUKOKU WHERE MDGROUP=:MDGROUP AND MDCODE=:MDCODE ");
    st->SetText("MDGROUP", Utf8ToSjis(group));
    st->SetText("MDCODE", Utf8ToSjis(key));
    st->Execute();
    if (st->Fetch()) {
        std::string stored = st->getText("MDTEXT1");
        st->Close();
        if (!stored.empty()) result = std::move(stored);
    } else {
        auto ins = Query(kAccDat,
                         "INSERT INTO MSD_HOUKOKU(MDGROUP,MDCODE,MDTYPE,MDTEXT1) "
                         "VALUES(:MDGROUP,:MDCODE,:MDTYPE,:MDTEXT1)");
        ins->SetText("MDGROUP", Utf8ToSjis(group));
        ins->SetText("MDCODE", Utf8ToSjis(key));
        ins->SetText("MDTYPE", Utf8ToSjis(type));
        ins->SetText("MDTEXT1", defaultText);
        ins->Execute();
    }
    tx.Commit();
    return result;
}

}  // namespace rendo
