/*
 * Gives a test its own copy of the company books for a profile, built once through the cache. It
 * runs UTF-8 statements on a copy through a separate attachment, and opens or closes the data
 * module's user database on a copy.
 */
#include "db/CompanyBooks.h"

#include "db/DataModule.h"
#include "db/FbTestSupport.h"
#include "support/BooksCache.h"

namespace rendo::test {

namespace {

namespace fs = std::filesystem;

// The test login owns the books, as the accounting product's user does.
fs::path MadeBooks(const std::string& profile) {
    return CachedBooks("company-" + profile,
                       "ISC_USER=" + FbTestLogin().user +
                           " bash \"$BOOKS/company/make-company.sh\" \"$OUT/qxacc.fdb\" " +
                           profile + "\n") /
           "qxacc.fdb";
}

}  // namespace

fs::path CopyCompanyBooks(const std::string& profile, const fs::path& folder) {
    const fs::path target = folder / "qxacc.fdb";
    fs::create_directories(folder);
    // overwrite_existing lets a test reuse a folder. Every call starts from the freshly made
    // books, whatever an earlier copy was changed to.
    fs::copy_file(MadeBooks(profile), target, fs::copy_options::overwrite_existing);
    OpenUpFile(target);
    return target;
}

void ExecBooks(const fs::path& file, const std::vector<std::string>& sqlUtf8) {
    // This is a private attachment that is closed again, so the data module's own databases stay
    // as they were.
    FbAttachment db;
    db.Open(file.string(), FbTestLogin());
    ExecUtf8(db, sqlUtf8);
    db.Close();
}

void OpenUserDatabase(const fs::path& file) {
    DM().IBDatabaseDAT.Open(file.string(), FbTestLogin());
}

void CloseUserDatabase() {
    DM().IBDatabaseDAT.Close();
}

}  // namespace rendo::test
