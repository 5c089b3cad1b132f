/*
 * Asks the books cache for a folder built by a bash script that creates the database, runs the
 * system SQL scripts in order, then the caller's more, and returns the database file in it.
 */
#include "support/SystemBooks.h"

#include "support/BooksCache.h"

namespace rendo::test {

std::filesystem::path SystemTemplate(const std::string& name, const std::string& more) {
    return CachedBooks(
               name,
               "source \"$BOOKS/lib/fbutil.sh\"\n"
               "S=$BOOKS/system\n"
               "DB=$OUT/qxaccdef.fdb\n"
               "fb_create \"$DB\"\n"
               "fb_run_utf8 \"$DB\" \"$S/qxaccdef-hash.sql\" \"$S/qxaccdef-exceptions.sql\" "
               "\"$S/qxaccdef-tables.sql\" \"$S/qxaccdef-procedures.sql\" "
               "\"$S/qxaccdef-grants.sql\" \"$S/qxaccdef-seed.sql\"\n" +
                   more) /
           "qxaccdef.fdb";
}

}  // namespace rendo::test
