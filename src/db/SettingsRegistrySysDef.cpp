/*
 * Loads the logged-on operator's settings into one process-wide TSysSettings and writes them back.
 * fnGetSysDef opens the operator's SYSDEF row, creating it with edition-dependent colors on first
 * start, and copies every listed column into a local record. It then unpacks the Reserve2/Reserve4
 * bit switches, reads two SYSTEMINI records and the kSwitches SYSREG switches, and publishes the
 * result only after the commit. fnPutSysDef packs the bits back, updates the row with SQL built
 * from the same column tables, and then writes the SYSREG switches marked written. These tables
 * are the one place tying names to members, so reading and writing stay in step.
 */
#include "db/SettingsRegistrySysDef.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "calendar/EraDisplay.h"
#include "controls/ErrorDetail.h"
#include "db/DataModule.h"
#include "db/DbErrorReport.h"
#include "db/FbError.h"
#include "db/SettingsRegistry.h"
#include "db/SettingsRegistrySysIni.h"
#include "db/StatementFactory.h"
#include "env/AppEnvironment.h"
#include "platform/StoredPath.h"
#include "text/Sjis.h"

namespace rendo {

namespace {

// Shown when fnGetSysDef or fnPutSysDef fails. In each message the \r separates the two sentences.
constexpr const char* kGetFailed =
    "システム情報の取得に失敗しました。\rアプリケーションを終了します。";
constexpr const char* kPutFailed =
    "システム情報の書き込みに失敗しました。\r現在のシステム設定は保存されません。";

// The pointer to member lets one loop read each column into, and bind it from, the TSysDefRec
// field of the same name.
struct IntColumn {
    const char* name;
    std::int32_t TSysDefRec::*member;
};
struct TextColumn {
    const char* name;
    std::string TSysDefRec::*member;
};

// Stringizes the member name, so the SQL column name, the parameter name and the field are the
// same word. A new SYSDEF column needs only a member and an entry in one of the tables.
#define RENDO_COL(c) \
    { #c, &TSysDefRec::c }
constexpr IntColumn kIntColumns[] = {
    RENDO_COL(MFLeft),
    RENDO_COL(MFTop),
    RENDO_COL(MFWidth),
    RENDO_COL(MFHeight),
    RENDO_COL(LastMenu),
    RENDO_COL(FontSize),
    RENDO_COL(FontStyle),
    RENDO_COL(FontCharSet),
    RENDO_COL(FontHeight),
    RENDO_COL(GridResize),
    RENDO_COL(ShowHint),
    RENDO_COL(GridMaxRow),
    RENDO_COL(GridRsiz),
    RENDO_COL(ClientColor),
    RENDO_COL(ClientColor1),
    RENDO_COL(ClientColor2),
    RENDO_COL(ClientColor3),
    RENDO_COL(ForeColor),
    RENDO_COL(BorderColor),
    RENDO_COL(ActiveColor),
    RENDO_COL(ThruBorderColor),
    RENDO_COL(ColHeaderColor),
    RENDO_COL(FixedTopColor),
    RENDO_COL(RowHeaderColor),
    RENDO_COL(FixedLeftColor),
    RENDO_COL(TotalColor),
    RENDO_COL(NetColor1),
    RENDO_COL(NetColor2),
    RENDO_COL(PLineColor1),
    RENDO_COL(PLineColor2),
    RENDO_COL(PreviewZOOM),
    RENDO_COL(PanelColor),
    RENDO_COL(PanelBackColor),
    RENDO_COL(MenuPrintSw),
    RENDO_COL(HojWait),
    RENDO_COL(DicSwitch),
    RENDO_COL(DicTekAuto),
    RENDO_COL(DicTorAuto),
    RENDO_COL(DicUsednt),
    RENDO_COL(DicType),
    RENDO_COL(DicNum1),
    RENDO_COL(DicNum2),
    RENDO_COL(DicSortType),
    RENDO_COL(ColHeaderGradColor1),
    RENDO_COL(ColHeaderGradColor2),
    RENDO_COL(ShowDataSentaku),
    RENDO_COL(UserPrint),
    RENDO_COL(SwkTotal),
    RENDO_COL(SwkLine),
    RENDO_COL(KingakuPlus),
    RENDO_COL(ZeroPrint),
    RENDO_COL(SankakuPlus),
    RENDO_COL(TEK_AUTOUP),
    RENDO_COL(TOR_AUTOUP),
    RENDO_COL(Shouhyou),
    RENDO_COL(Reserve1),
    RENDO_COL(Reserve2),
    RENDO_COL(Reserve3),
    RENDO_COL(Reserve4),
    RENDO_COL(Reserve5),
};
// Read with getText and bound with SetText as stored bytes, without Shift_JIS conversion.
constexpr TextColumn kTextColumns[] = {
    RENDO_COL(PrinterName),
    RENDO_COL(FontName),
    RENDO_COL(ZenkaiDrive),
    RENDO_COL(SSTR),
};
#undef RENDO_COL

// The one switch kept for the whole group rather than per operator.
constexpr const char* kDamageCheckKey = "データ破損チェック区";

// One SYSREG switch of the operator. Defaults are stored texts (UTF-8 here).
struct SwitchDef {
    const char* key;
    // Exactly one of intMember and textMember is set in each entry. ReadSwitches and fnPutSysDef
    // choose integer or text handling by whether textMember is null.
    int TSysRegSwitches::*intMember;
    std::string TSysRegSwitches::*textMember;
    // Null only for MotochoLastZandaka, whose default outside the partner edition then comes from
    // Reserve4 bit 7.
    const char* defaultText;
    const char* partnerDefault;  // null: as defaultText
    // Read and written only in the partner edition.
    bool partnerOnly;
    bool written;  // written back by fnPutSysDef
};

#define RENDO_INT(k, m, d, p, only) \
    { k, &TSysRegSwitches::m, nullptr, d, p, only, true }
#define RENDO_TEXT(k, m, d) \
    { k, nullptr, &TSysRegSwitches::m, d, nullptr, false, true }
// In the order they are read. "元帳最終行残高出力区" defaults to Reserve4 bit 7.
const SwitchDef kSwitches[] = {
    RENDO_INT("次項目移動区分", JikoumokuIdou, "1", nullptr, true),
    RENDO_INT("科目コード桁数", KamokuCodeKeta, "0", nullptr, true),
    RENDO_INT("補助コード桁数", HojoCodeKeta, "0", nullptr, true),
    RENDO_INT("部門コード桁数", BumonCodeKeta, "1", nullptr, true),
    RENDO_INT("仕訳日付フォーカス", SiwakeDateFocus, "1", nullptr, true),
    RENDO_INT("元帳１行出力区分", MotochoOneLine, "0", nullptr, true),
    RENDO_INT("元帳付箋マーク出力区", MotochoFusenMark, "0", nullptr, false),
    RENDO_INT("連想辞書抽出条件区分", RensouJishoJouken, "1", nullptr, true),
    RENDO_INT("元帳最終行残高出力区", MotochoLastZandaka, nullptr, "1", false),
    RENDO_INT("試算表集計出力区分", SisanhyoSyukei, "0", "1", false),
    RENDO_INT("元帳タイトル出力区分", MotochoTitleOut, "0", "1", false),
    RENDO_INT("試算表ＢＳ改ページ区", SisanhyoBSKaipage, "1", "0", false),
    RENDO_INT("試算表タイトル出力区", SisanhyoTitleOut, "0", "1", false),
    RENDO_INT("試算表期間出力区分", SisanhyoKikanOut, "0", "1", false),
    RENDO_TEXT("試算表タイトル", SisanhyoTitle, "試　算　表"),
    RENDO_TEXT("２期試算表タイトル", Sisanhyo2KiTitle, "２期比較試算表"),
    RENDO_TEXT("全科目ＢＳタイトル", ZenkamokuBSTitle, "資産・負債・純資産"),
    RENDO_TEXT("定形A3ＢＳタイトル", TeikeiA3BSTitle, "資産・負債・純資産"),
    RENDO_TEXT("全科目資産タイトル", ZenkamokuSisanTitle, "資産の部"),
    RENDO_TEXT("定形A4資産タイトル", TeikeiA4SisanTitle, "資産の部"),
    RENDO_TEXT("全科目負債タイトル", ZenkamokuFusaiTitle, "負債・純資産の部"),
    RENDO_TEXT("定形A4負債タイトル", TeikeiA4FusaiTitle, "負債・純資産の部"),
    RENDO_TEXT("全科目ＰＬタイトル", ZenkamokuPLTitle, "損益"),
    RENDO_TEXT("定形A4ＰＬタイトル", TeikeiA4PLTitle, "損益"),
    RENDO_TEXT("定形A3ＰＬタイトル", TeikeiA3PLTitle, "損益"),
    RENDO_TEXT("定形A4販売費タイトル", TeikeiA4HanbaihiTitle, "販売費・一般管理費"),
    {kDamageCheckKey, &TSysRegSwitches::DataHasonCheck, nullptr, "1", nullptr, false, false},
    RENDO_INT("サーバのデータの場所", ServerDataPlace, "0", nullptr, false),
    RENDO_INT("摘要項目の編集モード", TekiyouEditMode, "0", nullptr, false),
    RENDO_INT("摘要項目の入力区分", TekiyouInput, "0", nullptr, false),
    RENDO_INT("取引先項目の入力区分", TorihikisakiInput, "0", nullptr, false),
    RENDO_INT("裏面の罫線印刷区分", UramenKeisenPrint, "0", nullptr, false),
    RENDO_INT("消費税コード印刷区分", ShouhizeiCodePrint, "1", nullptr, false),
    RENDO_INT("決算書手形相殺区分", KessanTegataSousai, "0", nullptr, false),
    RENDO_INT("決算書販売費組入区分", KessanHanbaihiKumiire, "0", nullptr, false),
    {"試算表行数調整区分", &TSysRegSwitches::SisanhyoGyousuChousei, nullptr, "0", nullptr, false,
     false},
    RENDO_INT("連想辞書コード入力区", RensouJishoCodeInput, "0", nullptr, false),
    RENDO_INT("連想辞書リスト並び順", RensouJishoListOrder, "0", nullptr, false),
};
#undef RENDO_INT
#undef RENDO_TEXT

// What the partner edition writes for an operator's first start.
constexpr std::pair<const char*, int> kPartnerFirstStart[] = {
    {"次項目移動区分", 1},       {"科目コード桁数", 0},     {"補助コード桁数", 0},
    {"部門コード桁数", 1},       {"仕訳日付フォーカス", 1}, {"元帳最終行残高出力区", 1},
    {"試算表集計出力区分", 1},   {"元帳１行出力区分", 0},   {"元帳付箋マーク出力区", 0},
    {"連想辞書抽出条件区分", 1},
};

// A function-local static that stays empty until SetFontInstalledCheck fills it. An empty check
// means the operator's font is never taken.
std::function<bool(const std::string&)>& FontInstalledCheck() {
    static std::function<bool(const std::string&)> check;
    return check;
}

bool Partner() {
    return AppEnvironment().partnerEdition != 0;
}

// The code under which group-wide switches are kept. Example: groupId 3 gives 3 * 10000 + 9999 =
// 39999.
int SystemWideOperator() {
    return AppEnvironment().groupId * 10000 + 9999;
}

// Runs on the system database. A null statement throws, so the callers' handlers report it.
std::unique_ptr<FbStatement> Query(std::string_view sql) {
    std::unique_ptr<FbStatement> st = NewQuery(kAccDef, false, sql);
    if (!st) throw std::runtime_error("the statement could not be created");
    return st;
}

// Gives only OPCODE, SankakuPlus (fixed to 1), the colors and the dictionary switches; every other
// column is left to the database. The partner edition gets its own ClientColor2, TotalColor,
// ActiveColor and dictionary switch values.
void InsertFirstRow(int operatorCode) {
    const bool partner = Partner();
    auto st = Query(
        "INSERT INTO SYSDEF(OPCODE,SankakuPlus,ColHeaderColor,ColHeaderGradColor1,"
        "ColHeaderGradColor2,ClientColor,ClientColor1,ClientColor2,TotalColor,ActiveColor,"
        "NetColor1,NetColor2,PLineColor1,PLineColor2,DICSWITCH,DicTekAuto,DicTorAuto)"
        "VALUES(:OPCODE,1,:ColHeaderColor,:ColHeaderGradColor1,:ColHeaderGradColor2,"
        ":ClientColor,:ClientColor1,:ClientColor2,:TotalColor,:ActiveColor,:NetColor1,"
        ":NetColor2,:PLineColor1,:PLineColor2,:DICSWITCH,:DicTekAuto,:DicTorAuto)");
    st->SetInt32("OPCODE", operatorCode);
    st->SetInt32("ColHeaderColor", 0xDBDBDB);
    st->SetInt32("ColHeaderGradColor1", 0xFFFFFF);
    st->SetInt32("ColHeaderGradColor2", 0xDBDBDB);
    st->SetInt32("ClientColor", 0xFFFFFF);
    st->SetInt32("ClientColor1", 0xFFFFFF);
    st->SetInt32("ClientColor2", partner ? 0xF2FFEE : 0xE1F0FF);
    st->SetInt32("TotalColor", partner ? 0xD6FFC8 : 0x8EC7FF);
    st->SetInt32("ActiveColor", partner ? 0x8000 : 0x246BFF);
    st->SetInt32("NetColor1", 0xD7FFD7);
    st->SetInt32("NetColor2", 0xD7FFD7);
    st->SetInt32("PLineColor1", 0x7900);
    st->SetInt32("PLineColor2", 0x7900);
    st->SetInt32("DICSWITCH", partner ? 2 : 0);
    st->SetInt32("DicTekAuto", partner ? 2 : 1);
    st->SetInt32("DicTorAuto", partner ? 0 : 1);
    st->Execute();
}

// The operator's row, inserted first when there is none. Leaves the
// statement on the row.
std::unique_ptr<FbStatement> OpenRow(int operatorCode) {
    auto st = Query("SELECT * FROM SYSDEF WHERE OPCODE=:OPCODE");
    st->SetInt32("OPCODE", operatorCode);
    st->Execute();
    // An existing row returns with the statement still on it, so fnGetSysDef reads the columns
    // straight from st.
    if (st->Fetch()) return st;
    st->Close();
    InsertFirstRow(operatorCode);
    // The same select, still bound to OPCODE, runs again after the insert. The new row is
    // therefore read exactly like a stored one.
    st->Execute();
    // The partner first-start switches are written only here, when the row is created, so once per
    // operator.
    if (Partner()) {
        for (const auto& [key, value] : kPartnerFirstStart)
            funcPutSysReg(key, kRegInteger, TRegValue::Integer(value));
    }
    // Throwing makes fnGetSysDef report the failure and publish nothing.
    if (!st->Fetch()) throw std::runtime_error("SYSDEF: the operator's row was not created");
    return st;
}

void ReadSwitches(TSysSettings& s) {
    const bool partner = Partner();
    for (const SwitchDef& sw : kSwitches) {
        if (sw.partnerOnly && !partner) continue;
        std::string def;
        // Defaults are chosen in this order: the partner default in the partner edition, then
        // defaultText, then Reserve4 bit 7. Example: outside the partner edition with Reserve4 =
        // 64, bit 7 is set and MotochoLastZandaka defaults to "1".
        if (partner && sw.partnerDefault)
            def = sw.partnerDefault;
        else if (sw.defaultText)
            def = sw.defaultText;
        else
            def = std::to_string(s.bits.reserve4Bit7);
        const bool text = sw.textMember != nullptr;
        // The damage-check switch is kept under the group-wide code and every other switch under
        // the logged-on operator.
        const int opcode = std::string_view(sw.key) == kDamageCheckKey
                               ? SystemWideOperator()
                               : AppEnvironment().operatorCode;
        TRegValue value;
        // funcGetSysReg has already reported the failure. The member keeps its TSysRegSwitches
        // default and the loop goes on, so one bad switch does not fail the load.
        if (!funcGetSysReg(sw.key, text ? kRegText : kRegInteger, value, opcode, Utf8ToSjis(def)))
            continue;
        if (text)
            s.reg.*sw.textMember = value.text;
        else
            s.reg.*sw.intMember = value.integer;
    }
    // SiwakeDateFocus is partner-only, so outside that edition it is never read and only this
    // value applies. ShouhizeiCodePrint is read, then overridden here, and fnPutSysDef writes the
    // 1 back.
    if (!partner) {
        s.reg.SiwakeDateFocus = 2;
        s.reg.ShouhizeiCodePrint = 1;
    }
}

void TakeFont(TSysSettings& s) {
    s.hasDialogFont = false;
    const auto& check = FontInstalledCheck();
    // With no check, no font name, or a font that is not installed, hasDialogFont stays false and
    // dialogFont keeps its defaults.
    if (!check || s.def.FontName.empty() || !check(s.def.FontName)) return;
    s.hasDialogFont = true;
    s.dialogFont.name = s.def.FontName;
    s.dialogFont.size = s.def.FontSize;
    // FontStyle 1 is bold, 2 italic and 3 both; any other value, 0 included, gives neither.
    s.dialogFont.bold = s.def.FontStyle == 1 || s.def.FontStyle == 3;
    s.dialogFont.italic = s.def.FontStyle == 2 || s.def.FontStyle == 3;
    s.dialogFont.charSet = s.def.FontCharSet;
}

std::string UpdateSql() {
    std::string sql = "UPDATE SYSDEF SET DataDir=:DataDir,";
    // The column name doubles as the parameter name, so fnPutSysDef binds each column by c.name.
    for (const TextColumn& c : kTextColumns) sql += std::string(c.name) + "=:" + c.name + ",";
    for (const IntColumn& c : kIntColumns) sql += std::string(c.name) + "=:" + c.name + ",";
    // Drops the comma after the last item, giving "... ,Reserve5=:Reserve5 WHERE OPCODE=:OPCODE".
    sql.pop_back();
    sql += " WHERE OPCODE=:OPCODE";
    return sql;
}

}  // namespace

TSysDefSwitches SplitSysDefBits(std::int32_t reserve2, std::int32_t reserve4) {
    const auto bit = [](std::int32_t value, int n) { return (value >> (n - 1)) & 1; };
    TSysDefSwitches s;
    s.reserve2Bit1 = bit(reserve2, 1);
    s.reserve2Bit2 = bit(reserve2, 2);
    s.autoSendSharedData = bit(reserve4, 1);
    s.autoUpdateDataList = bit(reserve4, 2);
    s.reserve4Bit3 = bit(reserve4, 3);
    s.reserve4Bit4 = bit(reserve4, 4);
    // Bits 5 and 6 form one three-way field, and bit 5 wins when both are set. Example: reserve4 =
    // 560 (16 + 32 + 512) sets bits 5, 6 and 10, giving reserve4Bits56 = 1 and eraDisplay = 1.
    s.reserve4Bits56 = bit(reserve4, 5) ? 1 : bit(reserve4, 6) ? 2 : 0;
    s.reserve4Bit7 = bit(reserve4, 7);
    s.reserve4Bit8 = bit(reserve4, 8);
    s.reserve4Bit9 = bit(reserve4, 9);
    s.eraDisplay = bit(reserve4, 10);
    s.reserve4Bit11 = bit(reserve4, 11);
    return s;
}

void MergeSysDefBits(const TSysDefSwitches& s, std::int32_t& reserve2, std::int32_t& reserve4) {
    const auto put = [](std::int32_t& value, int n, int on) {
        const std::int32_t mask = std::int32_t{1} << (n - 1);
        // Any nonzero on sets the bit and zero clears it; no other bit changes.
        value = on ? (value | mask) : (value & ~mask);
    };
    put(reserve2, 1, s.reserve2Bit1);
    put(reserve2, 2, s.reserve2Bit2);
    put(reserve4, 1, s.autoSendSharedData);
    put(reserve4, 2, s.autoUpdateDataList);
    put(reserve4, 3, s.reserve4Bit3);
    put(reserve4, 4, s.reserve4Bit4);
    // Writes at most one of bits 5 and 6, so the 560 example comes back as 528 with bit 6 cleared.
    put(reserve4, 5, s.reserve4Bits56 == 1);
    put(reserve4, 6, s.reserve4Bits56 == 2);
    put(reserve4, 7, s.reserve4Bit7);
    put(reserve4, 8, s.reserve4Bit8);
    put(reserve4, 9, s.reserve4Bit9);
    put(reserve4, 10, s.eraDisplay);
    put(reserve4, 11, s.reserve4Bit11);
}

// Holds defaults until fnGetSysDef succeeds, and afterwards changes only by a whole successful
// load or by callers editing it.
TSysSettings& SysSettings() {
    static TSysSettings settings;
    return settings;
}

void SetFontInstalledCheck(std::function<bool(const std::string&)> check) {
    FontInstalledCheck() = std::move(check);
}

bool fnGetSysDef() {
    AppEnvironmentRec& env = AppEnvironment();
    // Everything is read into this local copy, so a failure part-way leaves SysSettings and
    // dataFolder as they were.
    TSysSettings s;
    std::string dataFolder;
    try {
        TxScope tx(DM().IBTransactionDEF);
        {
            // The enclosing block ends the row statement before the SYSTEMINI and SYSREG reads run
            // in the same transaction.
            auto row = OpenRow(env.operatorCode);
            // DataDir is stored in path form and turned into a native file name here; fnPutSysDef
            // converts it back with StoredPath.
            dataFolder = NativeFileName(row->getText("DataDir"));
            for (const TextColumn& c : kTextColumns) s.def.*c.member = row->getText(c.name);
            for (const IntColumn& c : kIntColumns) s.def.*c.member = row->getInt32(c.name);
        }
        // A zero in either gradient color is replaced here, and fnPutSysDef later stores the
        // replacement.
        if (s.def.ColHeaderGradColor1 == 0) s.def.ColHeaderGradColor1 = 0xFFFFFF;
        if (s.def.ColHeaderGradColor2 == 0) s.def.ColHeaderGradColor2 = 0xBBBBBB;
        // Must run before ReadSwitches, whose MotochoLastZandaka default reads bits.reserve4Bit7.
        s.bits = SplitSysDefBits(s.def.Reserve2, s.def.Reserve4);

        TSystemIniRec office;
        office.Rec = kSysIniOffice;
        GetSysIni(office);
        // The office texts are taken from the record's SStr by their NAME, JYUSHO and TEL lines.
        s.officeName = SysIniLine(office.SStr, "NAME");
        s.officeAddress = SysIniLine(office.SStr, "JYUSHO");
        s.officeTel = SysIniLine(office.SStr, "TEL");
        s.officeReserve1 = office.Reserve1;
        s.officeReserve2 = office.Reserve2;
        s.officeReserve3 = office.Reserve3;
        TSystemIniRec restriction;
        restriction.Rec = kSysIniDataRestriction;
        GetSysIni(restriction);
        s.dataRestrictionOff = restriction.Reserve1;

        ReadSwitches(s);
        TakeFont(s);
        tx.Commit();
        // Nothing takes effect unless all of it was read.
        env.dataFolder = std::move(dataFolder);
        SetEraDisplaySwitch(s.bits.eraDisplay);
        SysSettings() = std::move(s);
        // The data module asks for the system-wide damage-check switch.
        DM().damageCheckSetting = [] { return SysSettings().reg.DataHasonCheck; };
        return true;
    } catch (const EFbError& e) {
        ReportDbError(e, "TDM.fnGetSysDef", kGetFailed, true);
    } catch (const std::exception& e) {
        ShowErrorDetail(kGetFailed, e.what(), MsgType::Error);
    }
    return false;
}

bool fnPutSysDef() {
    const AppEnvironmentRec& env = AppEnvironment();
    TSysSettings& s = SysSettings();
    try {
        TxScope tx(DM().IBTransactionDEF);
        // Packs the switches into the reserve columns of the live settings themselves, so s.def
        // holds the merged values afterwards.
        MergeSysDefBits(s.bits, s.def.Reserve2, s.def.Reserve4);
        auto st = Query(UpdateSql());
        // Taken from the environment rather than s.def, and converted back to stored form.
        st->SetText("DataDir", StoredPath(env.dataFolder));
        for (const TextColumn& c : kTextColumns) st->SetText(c.name, s.def.*c.member);
        for (const IntColumn& c : kIntColumns) st->SetInt32(c.name, s.def.*c.member);
        st->SetInt32("OPCODE", env.operatorCode);
        st->Execute();
        tx.Commit();
    } catch (const EFbError& e) {
        ReportDbError(e, "TDM.fnPutSysDef", kPutFailed, true);
        return false;
    } catch (const std::exception& e) {
        ShowErrorDetail(kPutFailed, e.what(), MsgType::Error);
        return false;
    }
    // The SYSREG switches are written only after the SYSDEF update commits. A failing switch is
    // reported by funcPutSysReg and does not change the result, which is true once SYSDEF is
    // written.
    const bool partner = Partner();
    for (const SwitchDef& sw : kSwitches) {
        // The two entries marked not written (the damage-check switch and SisanhyoGyousuChousei)
        // are skipped, as are partner-only switches outside that edition. The rest are written for
        // the logged-on operator.
        if (!sw.written || (sw.partnerOnly && !partner)) continue;
        if (sw.textMember)
            funcPutSysReg(sw.key, kRegText, TRegValue::Text(s.reg.*sw.textMember));
        else
            funcPutSysReg(sw.key, kRegInteger, TRegValue::Integer(s.reg.*sw.intMember));
    }
    return true;
}

}  // namespace rendo
