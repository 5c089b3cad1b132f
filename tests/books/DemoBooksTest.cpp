// The copies of the demo books the tests work on (support/DemoBooks.h). Its
// test program comes first in a run, so that the books are made while the
// other tests run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "db/FbAttachment.h"
#include "db/FbStatement.h"
#include "db/FbTransaction.h"
#include "support/DemoBooks.h"
#include "support/TestSupport.h"

namespace rendo {
namespace {

namespace fs = std::filesystem;

// The rows of a one-column select.
std::vector<std::string> Texts(FbAttachment& db, const std::string& sql) {
    FbTransaction tr(db, FbTransactionKind::ReadCommitted);
    tr.Start();
    FbStatement st(db, tr, sql);
    st.Execute();
    std::vector<std::string> texts;
    while (st.Fetch()) texts.push_back(st.getText(0));
    st.Close();
    tr.Commit();
    return texts;
}

// A path left pointing elsewhere would let one test change another's books.
TEST(DemoBooksTest, ACopyNamesOnlyItsOwnFolders) {
    test::TempDir dir;
    test::CopyDemoBooks(dir.path());
    const std::string root = fs::canonical(dir.path()).string() + "/";
    const fs::path dataRoot = fs::path(root) / "norvel" / "vadadorozor";

    const std::string settings = test::ReadFileBytes(dataRoot / "qxzaimu.ini");
    EXPECT_NE(settings.find("\r\nSYSDIR=" + (dataRoot / "data").string() + "\r\n"),
              std::string::npos)
        << settings;

    FbAttachment db;
    db.Open((dataRoot / "data" / "qxaccdef.fdb").string(), {"SYSDBA", ""});
    std::vector<std::pair<std::string, std::string>> columns;
    FbTransaction tr(db, FbTransactionKind::ReadCommitted);
    tr.Start();
    FbStatement st(db, tr,
                   "SELECT TRIM(rf.RDB$RELATION_NAME), TRIM(rf.RDB$FIELD_NAME) "
                   "FROM RDB$RELATION_FIELDS rf "
                   "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
                   "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                   "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 AND f.RDB$FIELD_TYPE IN (14, 37)");
    st.Execute();
    while (st.Fetch()) columns.emplace_back(st.getText(0), st.getText(1));
    st.Close();
    tr.Commit();

    // Paths are absolute; a lone "/" is the shared drive's letter.
    int paths = 0;
    for (const auto& [table, column] : columns) {
        for (const std::string& path :
             Texts(db, "SELECT \"" + column + "\" FROM \"" + table + "\" WHERE \"" + column +
                           "\" STARTING WITH '/' AND CHAR_LENGTH(\"" + column + "\") > 1")) {
            ++paths;
            EXPECT_EQ(path.rfind(root, 0), 0u) << table << "." << column << ": " << path;
        }
    }
    EXPECT_GT(paths, 0);
    // Every data set in the list is there in the copy.
    for (const std::string& folder :
         Texts(db,
               "SELECT PASNAME FROM DATALIST WHERE ENTTEXT <> '' UNION ALL "
               "SELECT PASNAME FROM DATALIST_EX WHERE ENTTEXT <> '' UNION ALL "
               "SELECT PASNAME FROM CHILD_DATALIST"))
        EXPECT_TRUE(fs::exists(fs::path(folder) / "qxacc.fdb")) << folder;
    db.Close();
}

}  // namespace
}  // namespace rendo
