// The damage check lent to the data module: an intact user database passes,
// an overwritten one marks its data list row (parent or member) and its data
// information, and the message follows the silent flag.
#include "app/DamageCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LogonBooks.h"
#include "app/LogonController.h"
#include "db/DataInfomationFile.h"
#include "db/DataModule.h"
#include "db/FbStatement.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/AppEnvironment.h"
#include "support/FbExec.h"
#include "support/TestSupport.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::RecordingMessenger;
using test::WriteFileBytes;

// Only the start of the shown message is compared with this text, so whatever follows it in the
// message may vary.
constexpr const char* kDamaged = "データ検証の結果、このデータは破損している恐れがあります。";

class DamageCheckTest : public test::LogonFixture {
protected:
    void SetUp() override {
        LogonFixture::SetUp();
        // This adds a parent row REC 3 and a member row REC 3, ROWNO 2. The folders made below,
        // data/0003 and data/0003/0002, are the ones the cases expect to be marked against these
        // rows.
        ExecSystem(
            {"INSERT INTO DATALIST (REC, GROUPID, PASNAME, ENTTEXT) VALUES (3, 10000, "
             "'x', 'いろは')",
             "INSERT INTO CHILD_DATALIST (REC, ROWNO, GROUPID, PASNAME) VALUES (3, 2, "
             "10000, 'y')"});
        intact_ = dir / "data" / "0003";
        member_ = intact_ / "0002";
        fs::create_directories(member_);
        MakeUserDatabase(intact_ / "qxacc.fdb");
        TLogonController logon(kAppTitle);
        ASSERT_EQ(logon.Logon("10", "Kanri10").outcome, LogonOutcome::LoggedOn);
        // The check is installed only after a successful logon. TearDown removes it before the
        // fixture's own teardown, in the reverse order of SetUp.
        InstallDamageCheck(DM());
    }
    void TearDown() override {
        RemoveDamageCheck(DM());
        LogonFixture::TearDown();
    }

    // A small user database with a table of a few data pages.
    static void MakeUserDatabase(const fs::path& file) {
        FbAttachment db;
        db.Create(file.string(), test::FbTestLogin());
        test::Exec(db, {"CREATE TABLE BIG (REC INTEGER NOT NULL, MEMO VARCHAR(200))",
                        "INSERT INTO BIG (REC, MEMO) WITH RECURSIVE N (I) AS (SELECT 0 FROM "
                        "RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 399) SELECT I, "
                        "LPAD('', 150, 'AB') FROM N"});
        db.Close();
        test::OpenUpFile(file);
    }
    // A copy with everything after the first pages overwritten.
    static void DamagedCopy(const fs::path& from, const fs::path& to) {
        std::string bytes = ReadFileBytes(from);
        // Every byte from offset 32768 (8192 * 4) to the end gets a value that changes from byte
        // to byte. The bytes before that offset stay as they are in the source.
        for (size_t i = 8192 * 4; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
        WriteFileBytes(to, bytes);
        test::OpenUpFile(to);
    }
    int SystemInt(const std::string& sql) {
        TDM& dm = DM();
        TxScope tx(dm.IBTransactionDEF);
        FbStatement st(dm.IBDatabaseDEF, dm.IBTransactionDEF, sql);
        st.Execute();
        // The value is -1 when no row comes back, so a missing row fails both the 0 and the 1
        // expectations instead of passing as unmarked.
        const int value = st.Fetch() ? st.getInt32(0) : -1;
        st.Close();
        tx.Commit();
        return value;
    }
    static int InfoStatus(const fs::path& folder) {
        TDataInfomationRec r;
        // EXPECT is used here rather than ASSERT, because gtest's ASSERT macros can only be used
        // in functions that return void.
        EXPECT_TRUE(LoadDataInfoFile(DataInfoFilePath(folder.string()), r));
        return r.status;
    }

    fs::path intact_, member_;
};

TEST_F(DamageCheckTest, AnIntactDataSetPassesAndChangesNothing) {
    RecordingMessenger messages;
    AppEnvironment().dataDamaged = true;  // left from an earlier data set
    // A passing check returns 1 and also clears the flag that was left set before the call.
    EXPECT_EQ(DamageCheck("", intact_.string(), false), 1);
    EXPECT_FALSE(AppEnvironment().dataDamaged);
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_EQ(SystemInt("SELECT DATA_STATUS FROM DATALIST WHERE REC=3"), 0);
    // A passing check writes no information file into the data folder.
    EXPECT_FALSE(fs::exists(DataInfoFilePath(intact_.string())));
}

TEST_F(DamageCheckTest, ADamagedDataSetIsMarkedWhereItIsListed) {
    struct Case {
        const char* what;
        bool member;
        bool silent;
        const char* marked;
        const char* untouched;
    };
    const Case cases[] = {
        {"parent, shown", false, false, "SELECT DATA_STATUS FROM DATALIST WHERE REC=3",
         "SELECT DATA_STATUS FROM CHILD_DATALIST WHERE REC=3 AND ROWNO=2"},
        {"member, silent", true, true,
         "SELECT DATA_STATUS FROM CHILD_DATALIST WHERE REC=3 AND ROWNO=2",
         "SELECT DATA_STATUS FROM DATALIST WHERE REC=3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both status columns are reset to 0 at the start of every round, so each round sees only
        // the mark it made itself.
        ExecSystem(
            {"UPDATE DATALIST SET DATA_STATUS=0", "UPDATE CHILD_DATALIST SET DATA_STATUS=0"});
        const fs::path folder = c.member ? member_ : intact_;
        const fs::path original = dir / "original.fdb";
        // In the parent case the damaged copy is written over the parent's own database. The
        // intact file is saved first and restored at the end of the round, so the member round
        // copies from an undamaged database.
        if (!c.member) fs::copy_file(intact_ / "qxacc.fdb", original);
        DamagedCopy(c.member ? intact_ / "qxacc.fdb" : original, folder / "qxacc.fdb");

        RecordingMessenger messages;
        EXPECT_EQ(DamageCheck("127.0.0.1", folder.string(), c.silent), 0);
        EXPECT_TRUE(AppEnvironment().dataDamaged);
        if (c.silent) {
            EXPECT_TRUE(messages.texts().empty());
        } else {
            ASSERT_EQ(messages.texts().size(), 1u);
            // An rfind at position 0 works as a starts-with test.
            EXPECT_EQ(messages.texts()[0].rfind(kDamaged, 0), 0u);
        }
        EXPECT_EQ(SystemInt(c.marked), 1);
        EXPECT_EQ(SystemInt(c.untouched), 0);
        EXPECT_EQ(InfoStatus(folder), kDataStatusDamaged);
        // The check must not leave the system database transaction open.
        EXPECT_FALSE(DM().IBTransactionDEF.active());
        if (!c.member)
            fs::copy_file(original, intact_ / "qxacc.fdb", fs::copy_options::overwrite_existing);
    }
}

TEST_F(DamageCheckTest, TheDataModuleAsksOnlyWhenTheSwitchIsOnOrForced) {
    DamagedCopy(intact_ / "qxacc.fdb", member_ / "qxacc.fdb");
    TDM& dm = DM();
    RecordingMessenger messages;
    ASSERT_TRUE(fnGetSysDef());
    // The system-wide switch defaults to on.
    EXPECT_EQ(dm.CheckDataDamage("", member_.string(), false, true), 0);
    // With the switch off, an unforced call returns 1 without checking, while a forced call still
    // finds the damage.
    SysSettings().reg.DataHasonCheck = 0;
    EXPECT_EQ(dm.CheckDataDamage("", member_.string(), false, true), 1);
    EXPECT_EQ(dm.CheckDataDamage("", member_.string(), true, true), 0);
    // Once the check is removed, even a forced call returns 1, because the data module has no
    // check left to run.
    RemoveDamageCheck(dm);
    EXPECT_EQ(dm.CheckDataDamage("", member_.string(), true, true), 1);
}

}  // namespace
}  // namespace rendo
