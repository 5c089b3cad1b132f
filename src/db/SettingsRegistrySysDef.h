// The logged-on operator's settings: the operator's SYSDEF row, the two
// system records of SYSTEMINI that go with it, and the operator's SYSREG
// switches. Read once after the logon, written back when a dialog changes
// one; process-wide in between.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace rendo {

// The SYSDEF columns, named as in the books. Texts are Shift_JIS bytes. The
// data set opened last (DataDir) is AppEnvironment().dataFolder instead.
struct TSysDefRec {
    std::string PrinterName, FontName, ZenkaiDrive, SSTR;
    std::int32_t MFLeft = 0, MFTop = 0, MFWidth = 0, MFHeight = 0, LastMenu = 0;
    std::int32_t FontSize = 0, FontStyle = 0, FontCharSet = 0, FontHeight = 0;
    std::int32_t GridResize = 0, ShowHint = 0, GridMaxRow = 0, GridRsiz = 0;
    std::int32_t ClientColor = 0, ClientColor1 = 0, ClientColor2 = 0, ClientColor3 = 0;
    std::int32_t ForeColor = 0, BorderColor = 0, ActiveColor = 0, ThruBorderColor = 0;
    std::int32_t ColHeaderColor = 0, FixedTopColor = 0, RowHeaderColor = 0, FixedLeftColor = 0;
    std::int32_t TotalColor = 0, NetColor1 = 0, NetColor2 = 0, PLineColor1 = 0, PLineColor2 = 0;
    std::int32_t PreviewZOOM = 0, PanelColor = 0, PanelBackColor = 0, MenuPrintSw = 0;
    std::int32_t HojWait = 0, DicSwitch = 0, DicTekAuto = 0, DicTorAuto = 0, DicUsednt = 0;
    std::int32_t DicType = 0, DicNum1 = 0, DicNum2 = 0, DicSortType = 0;
    std::int32_t ColHeaderGradColor1 = 0, ColHeaderGradColor2 = 0, ShowDataSentaku = 0;
    std::int32_t UserPrint = 0, SwkTotal = 0, SwkLine = 0, KingakuPlus = 0, ZeroPrint = 0;
    std::int32_t SankakuPlus = 0, TEK_AUTOUP = 0, TOR_AUTOUP = 0, Shouhyou = 0;
    std::int32_t Reserve1 = 0, Reserve2 = 0, Reserve3 = 0, Reserve4 = 0, Reserve5 = 0;
};

// The switches packed into Reserve2 and Reserve4 (bit n is value bit n − 1).
// Each is 0 or 1 except reserve4Bits56.
struct TSysDefSwitches {
    int reserve2Bit1 = 0;
    int reserve2Bit2 = 0;
    int autoSendSharedData = 0;  // Reserve4 bit 1: send shared data at exit
    int autoUpdateDataList = 0;  // Reserve4 bit 2: "データリストを自動更新する"
    int reserve4Bit3 = 0;
    int reserve4Bit4 = 0;
    int reserve4Bits56 = 0;  // 1 bit 5, 2 bit 6, 0 neither
    int reserve4Bit7 = 0;
    int reserve4Bit8 = 0;
    int reserve4Bit9 = 0;
    int eraDisplay = 0;  // Reserve4 bit 10: dates in the Japanese era form
    int reserve4Bit11 = 0;
};

// Splits the bit fields of Reserve2 and Reserve4.
TSysDefSwitches SplitSysDefBits(std::int32_t reserve2, std::int32_t reserve4);
// Puts the switches back into Reserve2 and Reserve4; bits that carry no
// switch keep what they held.
void MergeSysDefBits(const TSysDefSwitches& switches, std::int32_t& reserve2,
                     std::int32_t& reserve4);

// The operator's SYSREG switches. Texts are Shift_JIS bytes.
struct TSysRegSwitches {
    int JikoumokuIdou = 1;              // 次項目移動区分
    int KamokuCodeKeta = 0;             // 科目コード桁数
    int HojoCodeKeta = 0;               // 補助コード桁数
    int BumonCodeKeta = 1;              // 部門コード桁数
    int SiwakeDateFocus = 2;            // 仕訳日付フォーカス
    int MotochoOneLine = 0;             // 元帳１行出力区分
    int MotochoFusenMark = 0;           // 元帳付箋マーク出力区
    int RensouJishoJouken = 1;          // 連想辞書抽出条件区分
    int MotochoLastZandaka = 0;         // 元帳最終行残高出力区
    int SisanhyoSyukei = 0;             // 試算表集計出力区分
    int MotochoTitleOut = 0;            // 元帳タイトル出力区分
    int SisanhyoBSKaipage = 1;          // 試算表ＢＳ改ページ区
    int SisanhyoTitleOut = 0;           // 試算表タイトル出力区
    int SisanhyoKikanOut = 0;           // 試算表期間出力区分
    std::string SisanhyoTitle;          // 試算表タイトル
    std::string Sisanhyo2KiTitle;       // ２期試算表タイトル
    std::string ZenkamokuBSTitle;       // 全科目ＢＳタイトル
    std::string TeikeiA3BSTitle;        // 定形A3ＢＳタイトル
    std::string ZenkamokuSisanTitle;    // 全科目資産タイトル
    std::string TeikeiA4SisanTitle;     // 定形A4資産タイトル
    std::string ZenkamokuFusaiTitle;    // 全科目負債タイトル
    std::string TeikeiA4FusaiTitle;     // 定形A4負債タイトル
    std::string ZenkamokuPLTitle;       // 全科目ＰＬタイトル
    std::string TeikeiA4PLTitle;        // 定形A4ＰＬタイトル
    std::string TeikeiA3PLTitle;        // 定形A3ＰＬタイトル
    std::string TeikeiA4HanbaihiTitle;  // 定形A4販売費タイトル
    int DataHasonCheck = 1;             // データ破損チェック区 (system-wide): 1 checks
    int ServerDataPlace = 0;            // サーバのデータの場所
    int TekiyouEditMode = 0;            // 摘要項目の編集モード
    int TekiyouInput = 0;               // 摘要項目の入力区分
    int TorihikisakiInput = 0;          // 取引先項目の入力区分
    int UramenKeisenPrint = 0;          // 裏面の罫線印刷区分
    int ShouhizeiCodePrint = 1;         // 消費税コード印刷区分
    int KessanTegataSousai = 0;         // 決算書手形相殺区分
    int KessanHanbaihiKumiire = 0;      // 決算書販売費組入区分
    int SisanhyoGyousuChousei = 0;      // 試算表行数調整区分
    int RensouJishoCodeInput = 0;       // 連想辞書コード入力区
    int RensouJishoListOrder = 0;       // 連想辞書リスト並び順
};

struct TFontRec {
    std::string name;  // Shift_JIS bytes
    int size = 0;
    bool bold = false, italic = false;
    int charSet = 0;
};

struct TSysSettings {
    TSysDefRec def;
    TSysDefSwitches bits;
    TSysRegSwitches reg;
    // SYSTEMINI record 10: the office, for print headers.
    std::string officeName, officeAddress, officeTel;  // Shift_JIS bytes
    std::int32_t officeReserve1 = 0, officeReserve2 = 0, officeReserve3 = 0;
    // SYSTEMINI record 20: 1 lifts the per-operator restriction of data selection.
    std::int32_t dataRestrictionOff = 0;
    // The operator's font, set only when FontName is installed here.
    bool hasDialogFont = false;
    TFontRec dialogFont;
};

// The process-wide settings of the logged-on operator.
TSysSettings& SysSettings();

// Tells whether a font (Shift_JIS name) is installed; set by the window.
// Without one, the operator's font is never taken.
void SetFontInstalledCheck(std::function<bool(const std::string&)> check);

// Reads the settings of AppEnvironment().operatorCode, creating the row and
// the switches on the operator's first start; sets dataFolder and the era
// display switch. Errors are reported here and give false: the caller then
// ends the program.
bool fnGetSysDef();
// Writes the settings back (dataFolder included). Errors are reported here.
bool fnPutSysDef();

}  // namespace rendo
