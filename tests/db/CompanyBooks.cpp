#include "db/CompanyBooks.h"

#include <cstdlib>
#include <map>
#include <stdexcept>

#include "db/DataModule.h"
#include "db/FbStatement.h"
#include "db/FbTestSupport.h"
#include "db/FbTransaction.h"
#include "text/Sjis.h"

namespace rendo::test {

namespace {

namespace fs = std::filesystem;

// Made books by profile, in a folder that lives as long as the test program.
const fs::path& MadeBooks(const std::string& profile) {
    static FbTempDir dir;
    static std::map<std::string, fs::path> made;
    auto found = made.find(profile);
    if (found != made.end()) return found->second;
    const fs::path file = dir / (profile + ".fdb");
    const fs::path log = dir / (profile + ".log");
    // The test login owns the books, as the accounting product's user does.
    const std::string command = "ISC_USER=" + FbTestLogin().user + " bash '" +
                                std::string(RENDO_SOURCE_DIR) +
                                "/books/company/make-company.sh' '" + file.string() + "' " +
                                profile + " >'" + log.string() + "' 2>&1";
    if (std::system(command.c_str()) != 0 || !fs::exists(file))
        throw std::runtime_error("make-company " + profile + " failed, see " + log.string());
    return made.emplace(profile, file).first->second;
}

}  // namespace

fs::path CopyCompanyBooks(const std::string& profile, const fs::path& folder) {
    const fs::path target = folder / "qxacc.fdb";
    fs::create_directories(folder);
    fs::copy_file(MadeBooks(profile), target, fs::copy_options::overwrite_existing);
    OpenUpFile(target);
    return target;
}

void ExecBooks(const fs::path& file, const std::vector<std::string>& sqlUtf8) {
    FbAttachment db;
    db.Open(file.string(), FbTestLogin());
    for (const std::string& sql : sqlUtf8) {
        FbTransaction tr(db, FbTransactionKind::ReadCommitted);
        tr.Start();
        FbStatement st(db, tr, Utf8ToSjis(sql));
        st.Execute();
        tr.Commit();
    }
    db.Close();
}

void OpenUserDatabase(const fs::path& file) {
    DM().IBDatabaseDAT.Open(file.string(), FbTestLogin());
}

void CloseUserDatabase() {
    DM().IBDatabaseDAT.Close();
}

}  // namespace rendo::test
