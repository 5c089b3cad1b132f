// What writing the link file changes compared with the file it writes over:
// whether that file holds the same company's same year, and if so which
// balances change, appear or go.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/LinkFileRead.h"
#include "export/LinkRows.h"

namespace rendo {

enum class PreviousFile {
    None,          // nothing to write over
    SameBooks,     // the same company and fiscal year: changes listed
    OtherCompany,  // another trade name
    OtherYear,     // the same trade name, another fiscal year
    NotLinkFile,   // not a link file, unreadable, or with a balance that is no number
};

enum class ChangeKind { Changed, Added, Dropped };

struct LinkChange {
    ChangeKind kind = ChangeKind::Changed;
    bool subAccount = false;
    // Shift_JIS. accountCode: the account's code, also for an account's own
    // change; code: the account's code, or the sub-account's for subs.
    std::string accountCode, code, name;
    std::int64_t oldYen = 0, newYen = 0;  // whole yen as the files write them (empty = 0)
    std::int64_t Difference() const { return newYen - oldYen; }
};

struct LinkChanges {
    PreviousFile previous = PreviousFile::None;
    std::vector<LinkChange> changes;  // SameBooks only
    // The file written over, for the lines of OtherCompany and OtherYear:
    // its trade name (Shift_JIS) and fiscal year ("yyyymmdd" as it holds them).
    std::string previousTradeName;
    std::string previousYearFrom, previousYearTo;

    // What to show, UTF-8: for SameBooks a count line and a line for each
    // change (or one line saying nothing changed), one line for
    // OtherCompany and OtherYear, none otherwise.
    std::vector<std::string> Lines() const;
};

// old: the file about to be written over; rows: what the new file carries
// (total lines are ignored); tradeName: SHOUGOU (Shift_JIS); yearStart and
// yearEnd: the fiscal year as day counts.
//
// Accounts pair by code, sub-accounts by account code and sub code (the
// empty sub code included); a code found more than once pairs in order of
// occurrence. A pair changes when the amounts differ; a new name alone is no
// change. Changes come in the new file's order; an entry dropped comes
// right after the new partner of the nearest entry before it in the old file
// that is still there (first when there is none): where it stood before.
LinkChanges CompareWithPrevious(const LinkFileContents& old, const std::vector<LinkRow>& rows,
                                std::string_view tradeName, int yearStart, int yearEnd);

}  // namespace rendo
