// The details of a data set, its list name, update lock and state on copies
// of the demo books, through the selection as the dialog is opened from it.
#include "datalist/DataSyosaiInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SyosaiBooks.h"
#include "controls/Message.h"
#include "datalist/DataSentakuController.h"
#include "datalist/DataSyosaiRoad.h"
#include "db/DataInfomation.h"
#include "db/SettingsRegistrySysDef.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

// One key=value per element, as the selection receives them, with FormStyle=2 added to the wizard
// keys.
const std::vector<std::string> kWizardParams = {"SyoriType=3", "JyokenSet=1",    "DataType=-13",
                                                "CodeType=0",  "DataVerMajor=8", "FormStyle=2"};

// The helpers open details against list_ the way the selection does. They keep the last row in
// row_ so that OK can write results back to it.
class SyosaiInfoTest : public test::SyosaiBooks {
protected:
    // The data-list row of a slot.
    TDataListRec Row(const char* slot) {
        TDataListRec row;
        // The record is cleared to the slot's path and then found by that path in mode 1.
        list_.ClearDataListRecord(row, Slot(slot));
        EXPECT_TRUE(list_.GetDataListRecord(1, row, true)) << slot;
        return row;
    }
    // The details of a row as the selection opens them ("情報").
    TDataSyosaiInfo Details(TDataListRec& row) {
        // The row is checked before the parameters are built from it, in the same order the
        // selection uses.
        CheckRowBeforeDetails(list_, row);
        TDataSyosaiInfo details;
        details.Open(SelectionDetailsParams(list_, row));
        return details;
    }
    TDataSyosaiInfo Details(const char* slot) {
        // row_ is kept so that Ok applies its results to this row.
        row_ = Row(slot);
        return Details(row_);
    }
    // OK, and what the selection does with the results.
    void Ok(TDataSyosaiInfo& d, const std::string& name, bool clear, bool lock) {
        // The answer must close the dialog before its results are handed to ApplyDetails, which
        // updates list_ and row_.
        ASSERT_TRUE(d.Ok(name, clear, lock).close);
        ApplyDetails(list_, row_, SyosaiDialogResult::Ok, d.Results());
    }
    // Opens the selection and makes the row of the code current.
    void Select(TDataSentakuController& c, const std::string& code) {
        ASSERT_EQ(c.Open(kWizardParams), SentakuOpenResult::Loaded);
        // Only parent rows are matched. FAIL returns from this helper alone, so the caller goes on
        // after the failure is recorded.
        for (int i = 0; i < c.RowCount(); ++i)
            if (!c.IsChild(i) && c.Row(i).DATACODE == code) {
                c.SetCurrent(i);
                return;
            }
        FAIL() << "no row " << code;
    }

    TDataSentakuListCtl list_;
    TDataListRec row_;
};

// A null siwake skips the journal count check, as in the damaged case.
struct FieldsCase {
    const char* what;
    const char* slot;
    int status;  // written into the slot's information file; 1 leaves it
    const char* statusText;
    const char* kind;
    const char* kana;
    const char* bumon;
    const char* siten;
    const char* siwake;
    const char* nendo;
    const char* period;
    // The last three flags are what the dialog should allow for that state.
    bool nameReadOnly, okShown, rebuildOffered;
};

TEST_F(SyosaiInfoTest, TheDetailsShowWhatTheDataInformationSays) {
    const FieldsCase cases[] = {
        {"a free corporation", "0001", 1, "－", "法人", "カブシキガイシャオルヴァンショウジ",
         "損益のみに3部門設定", "設定なし", "20689件", "12期", "2024/04/01 ～ 2025/03/31", false,
         true, true},
        {"a medical corporation with facilities", "0004", 1, "－", "医療法人",
         "イリョウホウジンシャダンアオバカイ", "損益のみに6部門設定", "3支店設定", "15332件",
         "18期", "2024/04/01 ～ 2025/03/31", false, true, true},
        {"a data set under an operator's lock", "0001", 3, "データロック中", "法人", "-", "-", "-",
         "-件", "12期", "2024/04/01 ～ 2025/03/31", true, true, true},
        {"a damaged data set", "0002", 10, "破損", "法人", "カブシキガイシャミナトセイコウ",
         "損益のみに3部門設定", "2支店設定", nullptr, "31期", "2024/03/21 ～ 2025/03/20", false,
         false, true},
    };
    for (const FieldsCase& f : cases) {
        SCOPED_TRACE(f.what);
        // The state is written to the information file before the dialog reads it, with operator
        // code 100000010.
        if (f.status != 1) SetState(Slot(f.slot), f.status, 100000010, "管理者");
        // Slot 0004 holds code 0101; every other slot here has a code equal to its slot name.
        const std::string code = f.slot == std::string("0004") ? "0101" : f.slot;
        TDataSyosaiInfo d = Details(f.slot);
        // For status 3 the detail fields show '-' and the name is read-only. Status 10 hides OK
        // and leaves the journal count unchecked.
        EXPECT_EQ(d.StatusText(), f.statusText);
        EXPECT_EQ(d.Code(), code);
        EXPECT_EQ(d.Kind(), f.kind);
        EXPECT_EQ(d.Kana(), f.kana);
        EXPECT_EQ(d.Bumon(), f.bumon);
        EXPECT_EQ(d.Siten(), f.siten);
        if (f.siwake) {
            EXPECT_EQ(d.Siwake(), f.siwake);
        }
        EXPECT_EQ(d.Nendo(), f.nendo);
        EXPECT_EQ(d.Period(), f.period);
        EXPECT_EQ(d.Tanto(), "1");
        EXPECT_EQ(d.NameReadOnly(), f.nameReadOnly);
        EXPECT_EQ(d.OkShown(), f.okShown);
        EXPECT_EQ(d.RebuildOffered(), f.rebuildOffered);
        // F7 is labelled only when rebuilding is offered.
        EXPECT_EQ(d.RebuildKeyText(false), f.rebuildOffered ? "F7:再構築" : "");
        EXPECT_EQ(d.RebuildKeyText(true), "") << "blank while the name is being composed";
        EXPECT_EQ(d.FolderText(), std::string("[マーデル財務のデータ]/data/") + f.slot);
        // The slot is set free again so that the next case starts from the unchanged file.
        if (f.status != 1) SetState(Slot(f.slot), 1, 0, "");
    }
}

TEST_F(SyosaiInfoTest, AnEmptySlotShowsNothingSetAndOffersNothing) {
    // Slot 0050 is blank, so every detail shows the same placeholder. The dialog then allows no
    // name edit, clear, OK or rebuild.
    TDataSyosaiInfo d = Details("0050");
    ASSERT_EQ(row_.REC, 50);
    for (const std::string& value : {d.Code(), d.Kind(), d.Shougou(), d.Kana(), d.Nendo(),
                                     d.Period(), d.Tanto(), d.Bumon(), d.Siten(), d.Siwake()})
        EXPECT_EQ(value, "設定なし");
    EXPECT_EQ(d.StatusText(), "－");
    EXPECT_TRUE(d.NameReadOnly());
    EXPECT_FALSE(d.ClearOffered());
    EXPECT_FALSE(d.OkShown());
    EXPECT_FALSE(d.RebuildOffered());
}

struct ClearCase {
    const char* what;
    int operatorCode;  // the one logged on
    bool restrictionOff;
    int status;
    // The state records operator codes as 100000000 plus the code, with 0 for none.
    int stateOperator;  // recorded in the state
    bool offered;
};

TEST_F(SyosaiInfoTest, ClearingAStateIsOfferedToItsOperatorOrOneWhoMayUseAllData) {
    // Traced through the cases: a clear is offered for states 2 and 3 when the logged-on operator
    // is the one recorded, is operator 10, or runs with the restriction off. States 10 and 1 do
    // not offer it, even to operator 10 with the restriction off.
    const ClearCase cases[] = {
        {"the administrator, another's in-use state", 10, false, 2, 20, true},
        {"an operator, the own in-use state", 20, false, 2, 20, true},
        {"an operator, another's in-use state", 20, false, 2, 10, false},
        {"an operator, another's state, restriction off", 20, true, 2, 10, true},
        {"an operator, the own lock", 20, false, 3, 20, true},
        {"the administrator, a damaged data set", 10, true, 10, 10, false},
        {"the administrator, a free data set", 10, true, 1, 0, false},
    };
    for (const ClearCase& k : cases) {
        SCOPED_TRACE(k.what);
        LogOnAs(k.operatorCode);
        // The setting is global and set anew in each case, and the restriction notice follows it.
        SysSettings().dataRestrictionOff = k.restrictionOff ? 1 : 0;
        SetState(Slot("0002"), k.status, k.stateOperator ? 100000000 + k.stateOperator : 0, "誰か");
        TDataSyosaiInfo d = Details("0002");
        EXPECT_EQ(d.ClearOffered(), k.offered);
        EXPECT_EQ(d.RestrictionNoticeShown(), k.restrictionOff);
    }
}

struct BlankNameCase {
    const char* name;
    int answer;
    bool companyNameOffered;
};

TEST_F(SyosaiInfoTest, OkWithABlankNameAsksForTheCompanyNameAndStaysOpen) {
    // An empty name and full-width spaces, both answered OK, get the company name as a suggestion.
    // ASCII spaces answered Cancel get none.
    const BlankNameCase cases[] = {
        {"", mrOk, true},
        {"　　", mrOk, true},
        {"  ", mrCancel, false},
    };
    for (const BlankNameCase& k : cases) {
        SCOPED_TRACE(k.name);
        TDataSyosaiInfo d = Details("0001");
        messages_.setNextAnswer(k.answer);
        // Each blank name raises the same question and keeps the dialog open whatever the answer.
        const SyosaiOkAnswer answer = d.Ok(k.name, false, false);
        EXPECT_TRUE(messages_.shown("データリスト名が入力されていません。会社名を設定しますか？"));
        EXPECT_FALSE(answer.close);
        EXPECT_EQ(answer.nameField.has_value(), k.companyNameOffered);
        if (answer.nameField) {
            EXPECT_EQ(*answer.nameField, "株式会社オルヴァン商事");
        }
    }
}

TEST_F(SyosaiInfoTest, OkGivesTheTrimmedNameTheLockAndAClearOnlyWhenOffered) {
    TDataSyosaiInfo d = Details("0001");
    ASSERT_FALSE(d.ClearOffered());
    // The leading full-width space and trailing ASCII space are trimmed. The clear box is checked
    // but was not offered, so no clear is passed on.
    const SyosaiOkAnswer answer = d.Ok("　オルヴァン本社 ", true, true);
    ASSERT_TRUE(answer.close);
    EXPECT_EQ(d.Results().listName, Utf8ToSjis("オルヴァン本社"));
    EXPECT_EQ(d.Results().updateLock, 1);
    EXPECT_FALSE(d.Results().clearStatus) << "the box was not offered";
    EXPECT_TRUE(messages_.texts().empty());
}

TEST_F(SyosaiInfoTest, ClearingAStateLeftInUseLetsTheDataSetBeSelected) {
    // The demo's data set that operator 20's killed run left in use.
    LogOnAs(20);
    // The demo leaves slot 0011 in state 2 for operator 20, so selecting its code is refused.
    ASSERT_EQ(ReadInfo(Slot("0011")).status, 2);
    TDataSentakuController c;
    Select(c, "A011");
    EXPECT_EQ(c.Select(), SentakuSelectResult::Refused);

    // Closed without the box checked, the state stays and the list name
    // is refused with it.
    TDataSyosaiInfo d = Details("0011");
    ASSERT_TRUE(d.ClearOffered());
    Ok(d, "あさひ精機", false, false);
    EXPECT_EQ(ReadInfo(Slot("0011")).status, 2);
    EXPECT_EQ(SjisToUtf8(ReadInfo(Slot("0011")).dataListName), "株式会社あさひ精機");

    d = Details("0011");
    // With the clear box checked, the state is freed, the operator is removed and the new list
    // name is stored.
    Ok(d, "あさひ精機", true, false);
    const TDataInfomationRec info = ReadInfo(Slot("0011"));
    EXPECT_EQ(info.status, 1);
    EXPECT_EQ(info.operatorCode, 0);
    EXPECT_EQ(SjisToUtf8(info.dataListName), "あさひ精機");

    // The refused selection left messages, and clearing them lets the check below see only this
    // selection's messages.
    messages_.clear();
    // The same controller, opened before the clear, now selects the data set, so the state is read
    // when selecting, not when opening.
    EXPECT_EQ(c.Select(), SentakuSelectResult::Chosen)
        << ::testing::PrintToString(messages_.texts());
    EXPECT_EQ(AppEnvironment().dataFolder, Slot("0011"));
}

TEST_F(SyosaiInfoTest, ARenamedEntryShowsInTheListTheInformationFileAndTheBooks) {
    TDataSyosaiInfo d = Details("0001");
    Ok(d, "オルヴァン本社", false, true);
    // ApplyDetails has written the new name into row_.
    EXPECT_EQ(SjisToUtf8(row_.ENTTEXT), "オルヴァン本社");

    // The selection reads the data list again.
    TDataSentakuController c;
    // A fresh controller reloads the list and shows the new name and the lock.
    Select(c, "0001");
    EXPECT_EQ(c.Cells(c.Current())[static_cast<int>(SentakuColumn::Name)], "オルヴァン本社");
    EXPECT_EQ(c.Row(c.Current()).UPDATE_LOCK, 1);

    // The slot's information file carries the new name and lock.
    const TDataInfomationRec file = ReadInfo(Slot("0001"));
    EXPECT_EQ(SjisToUtf8(file.dataListName), "オルヴァン本社");
    EXPECT_EQ(file.updateLock, 1);
    EXPECT_EQ(SjisToUtf8(file.tradeName), "株式会社オルヴァン商事") << "the rest of the file stays";
    EXPECT_EQ(file.journalCount, 20689);

    TDataInfomation info;
    TDataInfomationRec books;
    // The books' own data information reads the same name and lock.
    ASSERT_TRUE(info.GetDataInfoRecOf(Slot("0001"), books));
    EXPECT_EQ(SjisToUtf8(books.dataListName), "オルヴァン本社");
    EXPECT_EQ(books.updateLock, 1);
}

}  // namespace
}  // namespace rendo
