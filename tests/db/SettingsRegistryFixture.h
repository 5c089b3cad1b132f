// A system database and a user database for the settings tests, attached
// to DM() with the books' own table definitions.
#pragma once

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "calendar/EraDisplay.h"
#include "db/DataModule.h"
#include "db/FbStatement.h"
#include "db/FbTestSupport.h"
#include "db/FbTransaction.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/AppEnvironment.h"
#include "support/TestSupport.h"
#include "text/Sjis.h"

namespace rendo::test {

// "CREATE TABLE name (...)" as the books define it.
inline std::string BooksTableDdl(const std::string& file, const std::string& table) {
    // The file is read in binary so its line endings stay as written; a missing file gives empty
    // text, and the search below then throws the "not in" error.
    std::ifstream in(std::string(RENDO_SOURCE_DIR) + "/books/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    // The match needs exactly one space and then " (" after the name. A shorter name such as SYS
    // therefore never matches the text of SYSDEF.
    const std::size_t start = all.find("CREATE TABLE " + table + " (");
    if (start == std::string::npos) throw std::runtime_error(table + " not in " + file);
    // The table ends at the first newline directly followed by ")", so the closing parenthesis
    // must stand at the start of a line. The returned text keeps that ")" (end + 2) but nothing
    // after it, such as a semicolon.
    const std::size_t end = all.find("\n)", start);
    if (end == std::string::npos) throw std::runtime_error(table + " not closed in " + file);
    return all.substr(start, end + 2 - start);
}

inline std::string SystemTable(const std::string& table) {
    return BooksTableDdl("system/qxaccdef-tables.sql", table);
}
inline std::string CompanyTable(const std::string& table) {
    return BooksTableDdl("company/schema.sql", table);
}

class SettingsDbTest : public FbDatabaseTest {
protected:
    // kOperator is the operator code put into AppEnvironment. kSystemWide is the OPCODE under
    // which the tests expect SYSREG rows shared by all operators.
    static constexpr int kOperator = 10001;
    static constexpr int kSystemWide = 19999;

    void SetUp() override {
        // The environment is saved before anything here changes it, so TearDown can put back
        // exactly what the test found.
        savedEnv_ = AppEnvironment();
        FbDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        AppEnvironmentRec& env = AppEnvironment();
        env.groupId = 1;
        env.loginCode = 1;
        env.operatorCode = kOperator;
        env.partnerEdition = 0;
        env.logFolder = logs_.str();
        // Settings and the era switch are cleared here and again in TearDown, so no value read by
        // one test reaches the next.
        SysSettings() = {};
        SetEraDisplaySwitch(0);

        // Each database is created empty in dir_ and gets only the tables listed. Tests that need
        // a failure drop one of them.
        DM().IBDatabaseDEF.Create(Connection(dir_ / "qxaccdef.fdb"), FbTestLogin());
        Exec(DM().IBDatabaseDEF,
             {SystemTable("SYSDEF"), SystemTable("SYSREG"), SystemTable("SYSTEMINI")});
        DM().IBDatabaseDAT.Create(Connection(dir_ / "qxacc.fdb"), FbTestLogin());
        Exec(DM().IBDatabaseDAT, {CompanyTable("ACCREG"), CompanyTable("MSD_HOUKOKU")});
    }

    void TearDown() override {
        DM().IBDatabaseDEF.Close();
        DM().IBDatabaseDAT.Close();
        AppEnvironment() = savedEnv_;
        SysSettings() = {};
        SetEraDisplaySwitch(0);
    }

    // The first column of the first row of a select (UTF-8 text), or nullopt.
    static std::optional<std::string> SelectText(FbAttachment& db, const std::string& sql) {
        FbTransaction tr(db, FbTransactionKind::ReadCommitted);
        tr.Start();
        FbStatement st(db, tr, Utf8ToSjis(sql));
        st.Execute();
        std::optional<std::string> result;
        if (st.Fetch()) result = SjisToUtf8(st.getText(0));
        st.Close();
        tr.Commit();
        return result;
    }
    // Same as SelectText, but the first column is read as a 64-bit integer with no text
    // conversion.
    static std::optional<std::int64_t> SelectInt(FbAttachment& db, const std::string& sql) {
        FbTransaction tr(db, FbTransactionKind::ReadCommitted);
        tr.Start();
        FbStatement st(db, tr, Utf8ToSjis(sql));
        st.Execute();
        std::optional<std::int64_t> result;
        if (st.Fetch()) result = st.getInt64(0);
        st.Close();
        tr.Commit();
        return result;
    }

    // Tests read the messages shown to the user from here.
    RecordingMessenger messenger_;
    TempDir logs_;
    AppEnvironmentRec savedEnv_;
};

}  // namespace rendo::test
