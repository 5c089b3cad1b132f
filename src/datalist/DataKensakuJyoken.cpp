/*
 * Reads and writes one operator's search conditions for one list in KENSAKUJYOKEN, keyed by OPCODE
 * and LISTTYPE. The Bind helpers fill the named parameters, so a statement and its binders must
 * use the same names. Write runs one UPDATE in the system database's DEF transaction and commits
 * it. SelectRecord loads a row, or inserts the cleared values when there is none. A database error
 * is reported only when this code started the transaction itself; otherwise the function just
 * returns false.
 */
#include "datalist/DataKensakuJyoken.h"

#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbStatement.h"
#include "env/AppEnvironment.h"

namespace rendo {

namespace {

// Messages ReportDbError shows when reading or writing fails.
constexpr const char* kReadFailed = "検索条件レコードの参照に失敗しました。";
constexpr const char* kWriteFailed = "検索条件レコードの更新に失敗しました。";

void BindKey(FbStatement& st, const TDataKensakuRec& r) {
    st.SetInt32("OPCODE", r.operatorCode);
    st.SetInt32("LISTTYPE", r.listType);
}

void BindSort(FbStatement& st, const TDataKensakuRec& r) {
    // The sort key is stored shifted: for example sortKey 1 goes to SORTCOL 6, and sortKey 3 goes
    // to SORTCOL 2.
    st.SetInt32("SORTCOL", SortColumnFromKey(r.sortKey));
    st.SetInt32("SORTTYPE", r.descending ? 1 : 0);
}

void BindConditions(FbStatement& st, const TDataKensakuRec& r) {
    st.SetInt32("JYOKENUSE", r.JYOKENUSE);
    st.SetInt32("DATATYPE", r.DATATYPE);
    st.SetInt32("CODETYPE", r.CODETYPE);
    st.SetText("DATACODE", r.DATACODE);
    st.SetText("DATANAME", r.DATANAME);
    st.SetInt32("TANTO", r.TANTO);
    st.SetText("DATAVER", r.DATAVER);
    st.SetText("SEIHINNAME", r.SEIHINNAME);
}

// Runs one statement in the system database's transaction.
template <typename Bind>
bool Write(const char* location, const std::string& sql, Bind bind) {
    TDM& dm = DM();
    // Within the caller's transaction the caller reports and rolls back.
    const bool owned = !dm.IBTransactionDEF.active();
    try {
        TxScope tx(dm.IBTransactionDEF);
        FbStatement st(dm.IBDatabaseDEF, dm.IBTransactionDEF, sql);
        bind(st);
        st.Execute();
        st.Close();
        // Commit is reached only after Execute and Close succeeded.
        tx.Commit();
        return true;
    } catch (const EFbError& e) {
        // Inside a caller's transaction the error is swallowed here and false returned, so the
        // caller must check the result.
        if (owned) ReportDbError(e, location, kWriteFailed, true);
    }
    return false;
}

}  // namespace

int SortKeyFromColumn(int sortcol) {
    // SORTCOL 1 to 5 gives keys 2 to 6, SORTCOL 6 gives key 1, and any other value gives 0.
    // SortColumnFromKey is the exact inverse, so key 1 goes to 6 and back to 1.
    return sortcol >= 1 && sortcol <= 5 ? sortcol + 1 : sortcol == 6 ? 1 : 0;
}

int SortColumnFromKey(int sortKey) {
    return sortKey >= 2 && sortKey <= 6 ? sortKey - 1 : sortKey == 1 ? 6 : 0;
}

TDataKensakuRec ClearedKensakuRec(int listType) {
    TDataKensakuRec r;
    r.operatorCode = AppEnvironment().operatorCode;
    r.listType = listType;
    return r;
}

bool SelectRecord(TDataKensakuRec& record) {
    // ClearedKensakuRec fills in the logged-on operator, so the caller's operator code is saved
    // and put back before it keys the query.
    const int operatorCode = record.operatorCode;
    // The record is cleared first, so a missing row, or a read that fails, leaves defaults rather
    // than the caller's old values.
    record = ClearedKensakuRec(record.listType);
    record.operatorCode = operatorCode;
    TDM& dm = DM();
    const bool owned = !dm.IBTransactionDEF.active();
    try {
        TxScope tx(dm.IBTransactionDEF);
        bool found = false;
        {
            FbStatement st(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                           "SELECT JYOKENUSE,DATATYPE,CODETYPE,DATACODE,DATANAME,TANTO,DATAVER,"
                           "SEIHINNAME,SORTCOL,SORTTYPE FROM KENSAKUJYOKEN "
                           "WHERE (OPCODE=:OPCODE)AND(LISTTYPE=:LISTTYPE)");
            BindKey(st, record);
            st.Execute();
            if (st.Fetch()) {
                found = true;
                record.JYOKENUSE = st.getInt32("JYOKENUSE");
                record.DATATYPE = st.getInt32("DATATYPE");
                record.CODETYPE = st.getInt32("CODETYPE");
                record.DATACODE = st.getText("DATACODE");
                record.DATANAME = st.getText("DATANAME");
                record.TANTO = st.getInt32("TANTO");
                record.DATAVER = st.getText("DATAVER");
                record.SEIHINNAME = st.getText("SEIHINNAME");
                record.sortKey = SortKeyFromColumn(st.getInt32("SORTCOL"));
                // Only SORTTYPE 1 means descending; any other value reads as ascending.
                record.descending = st.getInt32("SORTTYPE") == 1;
            }
            st.Close();
        }
        // The cleared record is inserted so that a later UpdateRecord finds a row to change.
        if (!found) {
            FbStatement st(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                           "INSERT INTO KENSAKUJYOKEN(OPCODE,LISTTYPE,JYOKENUSE,DATATYPE,CODETYPE,"
                           "DATACODE,DATANAME,TANTO,DATAVER,SEIHINNAME,SORTCOL,SORTTYPE) "
                           "VALUES(:OPCODE,:LISTTYPE,:JYOKENUSE,:DATATYPE,:CODETYPE,:DATACODE,"
                           ":DATANAME,:TANTO,:DATAVER,:SEIHINNAME,:SORTCOL,:SORTTYPE)");
            BindKey(st, record);
            BindConditions(st, record);
            BindSort(st, record);
            st.Execute();
            st.Close();
        }
        tx.Commit();
        return true;
    } catch (const EFbError& e) {
        if (owned) ReportDbError(e, "TDataListKensakuBox.SelectRecord", kReadFailed, true);
    }
    return false;
}

bool UpdateRecord(const TDataKensakuRec& record) {
    return Write("TDataListKensakuBox.UpdateRecord",
                 "UPDATE KENSAKUJYOKEN "
                 "SET JYOKENUSE=:JYOKENUSE,DATATYPE=:DATATYPE,CODETYPE=:CODETYPE,"
                 "DATACODE=:DATACODE,DATANAME=:DATANAME,TANTO=:TANTO,"
                 "DATAVER=:DATAVER,SEIHINNAME=:SEIHINNAME,SORTCOL=:SORTCOL,SORTTYPE=:SORTTYPE "
                 "WHERE (OPCODE=:OPCODE)AND(LISTTYPE=:LISTTYPE)",
                 [&](FbStatement& st) {
                     BindKey(st, record);
                     BindConditions(st, record);
                     BindSort(st, record);
                 });
}

bool UpdateRecordSortField(const TDataKensakuRec& record) {
    // Only SORTCOL and SORTTYPE change; the stored conditions stay as they are.
    return Write("TDataListKensakuBox.UpdateRecordSortField",
                 "UPDATE KENSAKUJYOKEN SET SORTCOL=:SORTCOL,SORTTYPE=:SORTTYPE "
                 "WHERE (OPCODE=:OPCODE)AND(LISTTYPE=:LISTTYPE)",
                 [&](FbStatement& st) {
                     BindKey(st, record);
                     BindSort(st, record);
                 });
}

}  // namespace rendo
