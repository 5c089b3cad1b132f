// The Japanese era table (元号) and the conversion of a date into an era date.
//
// One table per process, newest era first. It starts empty; after the logon
// it is filled from the system database, or with the built-in rows when the
// database has none. Era names and signs are kept in UTF-8: they are only
// ever shown to people, never written back to the books, so whoever fills the
// table from the database converts them once on the way in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calendar/Date.h"

namespace rendo {

struct TGengoRec {
    std::string name;  // e.g. "平成"
    std::string sign;  // one letter, e.g. "H"
    Date startDate = 0;
    std::int32_t firstYear = 0;  // era year = Gregorian year − firstYear + 1
};

using TGengoArray = std::vector<TGengoRec>;

// A row of the built-in table, start date as "yyyy/mm/dd".
struct TGengo2Rec {
    const char* name;
    const char* sign;
    const char* startDate;
    std::int32_t firstYear;
};

struct TWarekiRec {
    std::string name;
    std::string sign;
    int year = 0;
    int month = 0;
    int day = 0;
};

const TGengoArray& GengoTable();
// Replaces every row; rows must already be newest first.
void SetGengoTable(TGengoArray rows);
// Replaces the table with the built-in rows (令和 to 明治).
void BuildDefaultEraTable();

// The era date of a date. A date on or before 1899-12-30 or an empty table
// gives the Gregorian year with empty name and sign; a date before every era
// keeps the oldest era and a year counted from it.
TWarekiRec DateToWareki(Date date);

}  // namespace rendo
