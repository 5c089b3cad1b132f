#include "support/DemoBooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "support/BooksCache.h"
#include "support/TestSupport.h"
#include "text/Sjis.h"

namespace rendo::test {

namespace {

namespace fs = std::filesystem;

// Made under a short temporary root, as the data list's paths are short
// columns, and kept with that root's name; each copy moves them to its own.
constexpr const char* kRecipe = R"(
ROOT=$(mktemp -d "${TMPDIR:-/tmp}/rendo-demo-XXXXXX")
trap 'rm -rf -- "$ROOT"' EXIT
bash "$BOOKS/make-demo-books.sh" --root "$ROOT"
cp -a "$ROOT" "$OUT/common"
(cd "$ROOT" && pwd -P | tr -d '\n') >"$OUT/origin"
)";

// A shell command; what it said goes into the exception when it fails.
void Run(const std::string& command) {
    TempDir scratch;
    const fs::path log = scratch / "log";
    if (std::system((command + " >'" + log.string() + "' 2>&1").c_str()) != 0)
        throw std::runtime_error("failed: " + command + "\n" + ReadFileBytes(log));
}

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Every text column of the system database that holds a path below the old
// root: the data list, its members, the shared drive's lists, the data places.
// The books keep paths as Shift_JIS (the script is read as SJIS_0208), and
// the engine's tool opens a database under a Japanese folder only in a
// UTF-8 locale.
void MoveSystemDatabase(const fs::path& db, const std::string& from, const std::string& to) {
    TempDir scratch;
    const fs::path script = scratch / "move.sql";
    WriteFileBytes(
        script,
        "SET TERM ^;\n"
        "EXECUTE BLOCK AS\n"
        "  DECLARE tbl VARCHAR(63);\n"
        "  DECLARE col VARCHAR(63);\n"
        "BEGIN\n"
        "  FOR SELECT TRIM(rf.RDB$RELATION_NAME), TRIM(rf.RDB$FIELD_NAME)\n"
        "        FROM RDB$RELATION_FIELDS rf\n"
        "        JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME\n"
        "        JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE\n"
        "       WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 AND r.RDB$VIEW_BLR IS NULL\n"
        "         AND f.RDB$FIELD_TYPE IN (14, 37) AND f.RDB$COMPUTED_BLR IS NULL\n"
        "        INTO tbl, col DO\n"
        "    EXECUTE STATEMENT ('UPDATE \"' || tbl || '\" SET \"' || col || '\" = "
        "CAST(:root AS VARCHAR(255)) || SUBSTRING(\"' || col || '\" FROM CAST(:rest AS INTEGER)) "
        "WHERE \"' || col || '\" STARTING WITH CAST(:old AS VARCHAR(255))')\n"
        "      (root := " +
            Quoted(Utf8ToSjis(to)) + ", rest := " + std::to_string(from.size() + 1) +
            ", old := " + Quoted(from + "/") +
            ");\n"
            "END^\n"
            "SET TERM ;^\n"
            "COMMIT;\n");
    Run("LC_ALL=C.UTF-8 isql-fb -q -b -user SYSDBA -ch SJIS_0208 -i '" + script.string() + "' '" +
        db.string() + "'");
}

}  // namespace

int MakeSystemBooks(const fs::path& common, std::string& out) {
    return RunCommand("LC_ALL=C MAKE_COMPANY=/nonexistent bash '" + std::string(RENDO_SOURCE_DIR) +
                          "/books/make-demo-books.sh' --root '" + common.string() + "' 2>&1",
                      out);
}

void CopyDemoBooks(const fs::path& common) {
    const fs::path made = CachedBooks("demo", kRecipe);
    const std::string from = ReadFileBytes(made / "origin");
    fs::create_directories(common);
    const std::string to = fs::canonical(common).string();
    // cp keeps the modes and the group the generator gave the books; the
    // folder itself keeps the caller's.
    std::string copy = "cp -a";
    for (const auto& entry : fs::directory_iterator(made / "common"))
        copy += " '" + entry.path().string() + "'";
    Run(copy + " '" + to + "/'");
    const fs::path dataRoot = fs::path(to) / "norvel" / "vadadorozor";
    const fs::path settings = dataRoot / "qxzaimu.ini";
    WriteFileBytes(settings, ReplaceAll(ReadFileBytes(settings), from, to));
    MoveSystemDatabase(dataRoot / "data" / "qxaccdef.fdb", from, to);
}

void AddToOpening(const std::filesystem::path& dataFolder, const std::string& userCode, int yen) {
    const std::filesystem::path script = dataFolder / "opening.sql";
    WriteFileBytes(script, "UPDATE KISYUZAN SET KAISIZAN = KAISIZAN + " + std::to_string(yen) +
                               " WHERE KCODE = (SELECT KCODE FROM KAMOKUMST WHERE USERCODE = '" +
                               userCode + "') ROWS 1;\nCOMMIT;\n");
    const std::string cmd = "isql-fb -q -b -user SYSDBA -i " + script.string() + " " +
                            (dataFolder / "qxacc.fdb").string() + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    std::filesystem::remove(script);
    ASSERT_EQ(status, 0) << cmd;
}

}  // namespace rendo::test
