/*
 * Tests the reading and writing of an operator's system settings against the fixture databases. On
 * a first start with empty tables, fnGetSysDef writes the operator's SYSDEF row and the default
 * SYSREG switches. A stored row is read into SysSettings together with its Reserve2 and Reserve4
 * bit fields, SYSTEMINI records and registry values. fnPutSysDef writes the changed fields back
 * and keeps every bit that carries no switch. The helpers SysReg and SysDefInt check what was
 * stored by reading IBDatabaseDEF directly.
 */
#include "db/SettingsRegistrySysDef.h"

#include <gtest/gtest.h>

#include "calendar/EraDisplay.h"
#include "db/SettingsRegistry.h"
#include "db/SettingsRegistryFixture.h"

namespace rendo::test {
namespace {

class SettingsRegistrySysDefTest : public SettingsDbTest {
protected:
    // nullopt means SYSREG holds no row for that OPCODE and SCODE.
    std::optional<std::string> SysReg(int opcode, const std::string& key) {
        return SelectText(DM().IBDatabaseDEF,
                          "SELECT STEXT FROM SYSREG WHERE OPCODE=" + std::to_string(opcode) +
                              " AND SCODE='" + key + "'");
    }
    // Reads one column of the kOperator row of SYSDEF; nullopt if that row does not exist.
    std::optional<std::int64_t> SysDefInt(const std::string& column) {
        return SelectInt(DM().IBDatabaseDEF, "SELECT " + column + " FROM SYSDEF WHERE OPCODE=" +
                                                 std::to_string(kOperator));
    }
};

TEST_P(SettingsRegistrySysDefTest, FirstStartCreatesTheRowAndTheSwitches) {
    ASSERT_TRUE(fnGetSysDef());
    const TSysSettings& s = SysSettings();
    // The colour and dictionary defaults are checked as stored in the new row; the fields below
    // are checked in SysSettings.
    EXPECT_EQ(SysDefInt("ColHeaderColor"), 0xDBDBDB);
    EXPECT_EQ(SysDefInt("ClientColor2"), 0xE1F0FF);
    EXPECT_EQ(SysDefInt("ActiveColor"), 0x246BFF);
    EXPECT_EQ(SysDefInt("DicTekAuto"), 1);
    EXPECT_EQ(s.def.TotalColor, 0x8EC7FF);
    EXPECT_EQ(s.def.PLineColor2, 0x7900);
    EXPECT_EQ(s.def.MFWidth, 1024);  // the table's own default

    // This switch is created only under the system-wide code, never under the operator's own code.
    EXPECT_EQ(SysReg(kSystemWide, "データ破損チェック区"), "1");
    EXPECT_EQ(SysReg(kOperator, "データ破損チェック区"), std::nullopt);
    EXPECT_EQ(SysReg(kOperator, "試算表タイトル"), "試　算　表");
    EXPECT_EQ(SysReg(kOperator, "試算表ＢＳ改ページ区"), "1");
    // Partner-edition switches are neither read nor created elsewhere.
    EXPECT_EQ(SysReg(kOperator, "次項目移動区分"), std::nullopt);
    EXPECT_EQ(s.reg.SiwakeDateFocus, 2);
    EXPECT_EQ(s.reg.DataHasonCheck, 1);
    EXPECT_EQ(s.reg.SisanhyoTitle, Utf8ToSjis("試　算　表"));
    EXPECT_EQ(s.reg.TeikeiA4HanbaihiTitle, Utf8ToSjis("販売費・一般管理費"));
    // The read commits or ends its own transaction rather than leaving it open.
    EXPECT_FALSE(DM().IBTransactionDEF.active());
}

TEST_P(SettingsRegistrySysDefTest, StoredRowIsTakenWithItsBitFields) {
    // Reserve4 577 is 512 + 64 + 1. By the kBits table, 1 is autoSendSharedData and 512 is
    // eraDisplay, while autoUpdateDataList (bit 2) stays 0. Reserve2 2 sets reserve2Bit2.
    ExecUtf8(DM().IBDatabaseDEF,
             {"INSERT INTO SYSDEF(OPCODE,DataDir,ColHeaderGradColor1,ColHeaderGradColor2,"
              "Reserve2,Reserve4) VALUES(10001,'/データ/0003',0,0,2,577)",  // bits 1, 7, 10
              "INSERT INTO SYSTEMINI(REC,RESERVE1,RESERVE2,RESERVE3,SSTR) VALUES(10,1,2,3,"
              "'NAME=山田会計' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'TEL=03-0000')",
              "INSERT INTO SYSTEMINI(REC,RESERVE1) VALUES(20,1)",
              "INSERT INTO SYSREG(OPCODE,SCODE,STYPE,STEXT) VALUES(10001,'決算書手形相殺区分',"
              "'整数','1')",
              "INSERT INTO SYSREG(OPCODE,SCODE,STYPE,STEXT) VALUES(19999,'データ破損チェック区',"
              "'整数','0')",
              "INSERT INTO SYSREG(OPCODE,SCODE,STYPE,STEXT) VALUES(10001,'消費税コード印刷区分',"
              "'整数','0')"});
    ASSERT_TRUE(fnGetSysDef());
    const TSysSettings& s = SysSettings();
    EXPECT_EQ(AppEnvironment().dataFolder, "/データ/0003");  // the file system's name
    // Both gradient colours are stored as 0 but read as these values.
    EXPECT_EQ(s.def.ColHeaderGradColor1, 0xFFFFFF);
    EXPECT_EQ(s.def.ColHeaderGradColor2, 0xBBBBBB);
    EXPECT_EQ(s.bits.reserve2Bit2, 1);
    EXPECT_EQ(s.bits.autoSendSharedData, 1);
    EXPECT_EQ(s.bits.autoUpdateDataList, 0);
    EXPECT_EQ(s.bits.eraDisplay, 1);
    EXPECT_TRUE(EraDisplayOn());
    // Its default follows Reserve4 bit 7.
    EXPECT_EQ(s.reg.MotochoLastZandaka, 1);
    EXPECT_EQ(s.reg.KessanTegataSousai, 1);
    EXPECT_EQ(s.reg.DataHasonCheck, 0);
    EXPECT_EQ(s.reg.ShouhizeiCodePrint, 1);  // fixed outside the partner edition
    // The office fields come from SSTR of SYSTEMINI record 10, split on CR LF. No address line is
    // present, so officeAddress is empty, and officeReserve3 is taken from RESERVE3.
    EXPECT_EQ(s.officeName, Utf8ToSjis("山田会計"));
    EXPECT_EQ(s.officeTel, "03-0000");
    EXPECT_EQ(s.officeAddress, "");
    EXPECT_EQ(s.officeReserve3, 3);
    // Record 20 with RESERVE1 = 1 sets this flag.
    EXPECT_EQ(s.dataRestrictionOff, 1);
}

TEST_P(SettingsRegistrySysDefTest, OperatorFontIsTakenOnlyWhenInstalled) {
    ExecUtf8(DM().IBDatabaseDEF, {"INSERT INTO SYSDEF(OPCODE,FontName,FontSize,FontStyle)"
                                  " VALUES(10001,'ＭＳ ゴシック',11,3)"});
    ASSERT_TRUE(fnGetSysDef());
    // Without an installed-font check, the stored font is not taken.
    EXPECT_FALSE(SysSettings().hasDialogFont);

    // The check accepts only the stored name, so the second read takes the font. FontStyle 3 turns
    // on both bold and italic.
    SetFontInstalledCheck(
        [](const std::string& name) { return name == Utf8ToSjis("ＭＳ ゴシック"); });
    ASSERT_TRUE(fnGetSysDef());
    SetFontInstalledCheck(nullptr);
    const TFontRec& font = SysSettings().dialogFont;
    EXPECT_TRUE(SysSettings().hasDialogFont);
    EXPECT_EQ(font.size, 11);
    EXPECT_TRUE(font.bold);
    EXPECT_TRUE(font.italic);
}

TEST_P(SettingsRegistrySysDefTest, WriteBackKeepsBitsWithoutSwitches) {
    // Reserve2 and Reserve4 are given bits that carry no switch, so the write-back can be seen to
    // keep them.
    Exec(DM().IBDatabaseDEF, {"INSERT INTO SYSDEF(OPCODE,Reserve2,Reserve4) VALUES(10001,12,"
                              "4097)"});  // Reserve2 bits 3, 4; Reserve4 bits 1, 13
    ASSERT_TRUE(fnGetSysDef());
    TSysSettings& s = SysSettings();
    s.bits.eraDisplay = 1;
    s.bits.autoSendSharedData = 0;
    s.bits.reserve2Bit1 = 1;
    s.def.MFLeft = 120;
    s.reg.KessanTegataSousai = 1;
    s.reg.SisanhyoTitle = Utf8ToSjis("試算表（月次）");
    s.reg.DataHasonCheck = 0;
    AppEnvironment().dataFolder = "/データ/0005";
    ASSERT_TRUE(fnPutSysDef());

    // Bit 13 (4096) is kept, bit 1 is cleared by autoSendSharedData = 0, and eraDisplay adds 512.
    // In Reserve2, reserve2Bit1 adds 1 to the 12.
    EXPECT_EQ(SysDefInt("Reserve4"), 4096 | 512);
    EXPECT_EQ(SysDefInt("Reserve2"), 12 | 1);
    EXPECT_EQ(SysDefInt("MFLeft"), 120);
    EXPECT_EQ(SelectText(DM().IBDatabaseDEF, "SELECT DataDir FROM SYSDEF"), "/データ/0005");
    EXPECT_EQ(SysReg(kOperator, "決算書手形相殺区分"), "1");
    EXPECT_EQ(SysReg(kOperator, "試算表タイトル"), "試算表（月次）");
    // This row was created at system-wide level by the first-start read, and setting
    // DataHasonCheck to 0 does not change it.
    EXPECT_EQ(SysReg(kSystemWide, "データ破損チェック区"), "1");  // never written back

    // The switch is cleared by hand, so the next read proves that the stored bit turns it on
    // again.
    SetEraDisplaySwitch(0);
    ASSERT_TRUE(fnGetSysDef());
    EXPECT_TRUE(EraDisplayOn());
    EXPECT_EQ(SysSettings().bits.autoSendSharedData, 0);
}

TEST_P(SettingsRegistrySysDefTest, PartnerEditionFirstStart) {
    // In the partner edition, the first start writes other defaults, including the 次項目移動区分 row
    // that the ordinary edition never creates.
    AppEnvironment().partnerEdition = 1;
    ASSERT_TRUE(fnGetSysDef());
    EXPECT_EQ(SysDefInt("ActiveColor"), 0x8000);
    EXPECT_EQ(SysDefInt("DICSWITCH"), 2);
    EXPECT_EQ(SysDefInt("DicTorAuto"), 0);
    EXPECT_EQ(SysReg(kOperator, "次項目移動区分"), "1");
    EXPECT_EQ(SysReg(kOperator, "試算表ＢＳ改ページ区"), "0");
    EXPECT_EQ(SysReg(kOperator, "元帳最終行残高出力区"), "1");
    EXPECT_EQ(SysSettings().reg.SiwakeDateFocus, 1);
}

TEST_P(SettingsRegistrySysDefTest, ReadFailureIsReported) {
    // With SYSDEF dropped, the read fails before it touches any setting.
    Exec(DM().IBDatabaseDEF, {"DROP TABLE SYSDEF"});
    AppEnvironment().dataFolder = "kept";
    EXPECT_FALSE(fnGetSysDef());
    // The data folder is left as it was when the read fails.
    EXPECT_EQ(AppEnvironment().dataFolder, "kept");
    ASSERT_EQ(messenger_.messages().size(), 1u);
    // The message uses "\r" to break its lines, and only its start is compared.
    EXPECT_EQ(messenger_.texts()[0].rfind(
                  "システム情報の取得に失敗しました。\rアプリケーションを終了します。", 0),
              0u);
    EXPECT_FALSE(DM().IBTransactionDEF.active());

    messenger_.clear();
    // The write fails the same way and shows its own message.
    EXPECT_FALSE(fnPutSysDef());
    ASSERT_EQ(messenger_.messages().size(), 1u);
    EXPECT_EQ(messenger_.texts()[0].rfind("システム情報の書き込みに失敗しました。", 0), 0u);
}

RENDO_INSTANTIATE_FB_PATHS(SettingsRegistrySysDefTest);

}  // namespace
}  // namespace rendo::test
