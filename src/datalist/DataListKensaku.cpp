/*
 * Backs the search-conditions dialog with a fixed list of data kinds, the group's operators read
 * from the database, and the product versions. Drop-down items are 1-based, with 0 meaning "選択なし".
 * Open copies the list's record into record_ and turns it into item indices. Ok checks the fields,
 * and only when every check passes does it write them back into that copy for the caller to store.
 */
#include "datalist/DataListKensaku.h"

#include <algorithm>
#include <cstdio>

#include "controls/Message.h"
#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbStatement.h"
#include "env/AppEnvironment.h"
#include "text/Sjis.h"

namespace rendo {

namespace {

std::size_t Count(const std::string& text, char c) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

// Only printable ASCII from 0x20 to 0x7E passes; an empty code passes too.
bool IsSingleByteText(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

template <typename T>
int ItemOf(const std::vector<T>& items, int index) {
    // Keeps a 1-based item index that exists and maps the rest to 0. For example, 7 with six kinds
    // gives 0.
    return index >= 1 && index <= static_cast<int>(items.size()) ? index : 0;
}

}  // namespace

const std::vector<KensakuKind>& KensakuKinds() {
    // The order matters: the item numbers returned by KensakuKindItem and read back in Ok are
    // positions in this list plus one.
    static const std::vector<KensakuKind> kinds = {
        {DataKind::Corporation, 1, "法人"},
        {DataKind::Individual, 1, "個人(一般)"},
        {DataKind::Individual, 2, "個人(不動産)"},
        {DataKind::MedicalCorporation, 1, "医療法人"},
        {DataKind::Individual, 3, "個人(クリニック)"},
        {DataKind::Individual, 4, "個人(農業)"},
    };
    return kinds;
}

int KensakuKindItem(int kindCondition, int codeType) {
    const DataKind kind = DataKindOf(kindCondition);
    if (kind == DataKind::Corporation) return 1;
    if (kind == DataKind::MedicalCorporation) return 4;
    // Every other kind, including the any-kind condition, reads as item 0.
    if (kind != DataKind::Individual) return 0;
    // The Individual code types 1 to 4 map to items 2, 3, 5 and 6, which are the Individual
    // entries above; for example, code type 3 gives item 5.
    static const int byCodeType[] = {0, 2, 3, 5, 6};
    return codeType >= 1 && codeType <= 4 ? byCodeType[codeType] : 0;
}

std::vector<KensakuOperator> ReadKensakuOperators(int groupId) {
    std::vector<KensakuOperator> out;
    TDM& dm = DM();
    try {
        TxScope tx(dm.IBTransactionDEF);
        FbStatement q(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                      "SELECT OPCODE,OPNAME FROM OPERATOR "
                      "WHERE (GROUPID=:GROUPID)AND(OPCODE>=10) ORDER BY OPCODE");
        q.SetInt32("GROUPID", groupId);
        q.Execute();
        while (q.Fetch()) out.push_back({q.getInt32("OPCODE"), q.getText("OPNAME")});
        q.Close();
        tx.Commit();
    } catch (const EFbError& e) {
        ReportDbError(e, "TDataListKensakuBox.FormCreate", "オペレータの取得に失敗しました。",
                      true);
        // Rows fetched before the error are dropped, so a failure always yields an empty list.
        out.clear();
    }
    return out;
}

TDataListKensakuController::TDataListKensakuController()
    : TDataListKensakuController(ReadKensakuOperators(AppEnvironment().groupId),
                                 TDataInfomation().productVersions()) {}

TDataListKensakuController::TDataListKensakuController(std::vector<KensakuOperator> operators,
                                                       std::vector<TProductVersion> versions)
    : operators_(std::move(operators)), versions_(std::move(versions)) {}

std::vector<std::string> TDataListKensakuController::KindItems() const {
    std::vector<std::string> items{kKensakuNoChoice};
    for (const KensakuKind& k : KensakuKinds()) items.push_back(k.name);
    return items;
}

std::vector<std::string> TDataListKensakuController::TantoItems() const {
    std::vector<std::string> items{kKensakuNoChoice};
    for (const KensakuOperator& op : operators_) {
        char code[16];
        // The "%d:" prefix turns code 12 into "12:", and the operator's name follows after
        // conversion to UTF-8. Sixteen bytes hold any int.
        std::snprintf(code, sizeof code, "%d:", op.code);
        items.push_back(code + SjisToUtf8(op.name));
    }
    return items;
}

std::vector<std::string> TDataListKensakuController::VersionItems() const {
    std::vector<std::string> items{kKensakuNoChoice};
    for (const TProductVersion& v : versions_) items.push_back(SjisToUtf8(v.name));
    return items;
}

KensakuFields TDataListKensakuController::Open(const TDataKensakuRec& record) {
    record_ = record;
    KensakuFields f;
    f.kind = KensakuKindItem(record.DATATYPE, record.CODETYPE);
    f.code = record.DATACODE;
    f.name = SjisToUtf8(record.DATANAME);
    // With no break, the last operator whose code matches wins. TANTO 0 means no operator and
    // skips the loop.
    for (std::size_t i = 0; i < operators_.size() && record.TANTO != 0; ++i)
        if (operators_[i].code == record.TANTO) f.tanto = static_cast<int>(i) + 1;
    // Versions match by name, and the first match wins; an empty SEIHINNAME leaves item 0.
    for (std::size_t i = 0; i < versions_.size() && !record.SEIHINNAME.empty(); ++i)
        if (versions_[i].name == record.SEIHINNAME) {
            f.version = static_cast<int>(i) + 1;
            break;
        }
    // Only JYOKENUSE 1 counts as in use.
    f.inUse = record.JYOKENUSE == 1;
    return f;
}

KensakuOkAnswer TDataListKensakuController::Ok(const KensakuFields& fields) {
    // The first check that fails shows its message, names the field to focus and leaves record_
    // untouched.
    if (!IsSingleByteText(fields.code)) {
        ShowMessage(kKensakuCodeRefused, MsgType::Warning);
        return {false, KensakuField::Code};
    }
    const std::string name = Utf8ToSjis(fields.name);
    // Length is counted in Shift_JIS bytes: 20 double-byte characters make 40 bytes and pass,
    // while 21 make 42 and are refused.
    if (name.size() > static_cast<std::size_t>(kKensakuNameBytes)) {
        ShowMessage(kKensakuNameTooLong, MsgType::Warning);
        return {false, KensakuField::Name};
    }
    // A character Shift_JIS lacks comes back as '?'.
    if (!IsSjis0208(name) || Count(name, '?') != Count(fields.name, '?')) {
        ShowMessage(kKensakuNameUnusable, MsgType::Warning);
        return {false, KensakuField::Name};
    }
    // From here on record_ changes, since every check has passed.
    TDataKensakuRec& r = record_;
    const int kind = ItemOf(KensakuKinds(), fields.kind);
    // Item 0 stores kAnyKindCondition with CODETYPE 0; any other item stores its entry's kind
    // number and code type.
    r.DATATYPE = kind ? DataKindNumber(KensakuKinds()[kind - 1].dataKind) : kAnyKindCondition;
    r.CODETYPE = kind ? KensakuKinds()[kind - 1].codeType : 0;
    r.DATACODE = fields.code;
    r.DATANAME = name;
    const int tanto = ItemOf(operators_, fields.tanto);
    // No operator, or one out of range, stores TANTO 0.
    r.TANTO = tanto ? operators_[tanto - 1].code : 0;
    const int version = ItemOf(versions_, fields.version);
    // Without a version, both DATAVER and SEIHINNAME are stored empty.
    r.DATAVER = version ? versions_[version - 1].version : std::string();
    r.SEIHINNAME = version ? versions_[version - 1].name : std::string();
    // spare1 and verMode are reset on every accepted OK.
    r.spare1.clear();
    r.verMode = 0;
    r.JYOKENUSE = fields.inUse ? 1 : 0;
    return {true, KensakuField::None};
}

}  // namespace rendo
