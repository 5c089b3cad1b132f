#include "calendar/EraTable.h"

#include <utility>

namespace rendo {

namespace {

// 令和 leads so that dates from 2019-05-01 on are not shown as 平成 31 and later.
constexpr TGengo2Rec kDefaultEras[] = {
    {"令和", "R", "2019/05/01", 2019}, {"平成", "H", "1989/01/08", 1989},
    {"昭和", "S", "1926/12/25", 1926}, {"大正", "T", "1912/07/30", 1912},
    {"明治", "M", "1868/09/08", 1868},
};

TGengoArray& Table() {
    static TGengoArray table;
    return table;
}

}  // namespace

const TGengoArray& GengoTable() {
    return Table();
}

void SetGengoTable(TGengoArray rows) {
    Table() = std::move(rows);
}

void BuildDefaultEraTable() {
    TGengoArray rows;
    rows.reserve(std::size(kDefaultEras));
    for (const auto& e : kDefaultEras) {
        // The texts are fixed and valid; the first year follows the start date.
        const Date start = *ParseSlashDate(e.startDate);
        rows.push_back({e.name, e.sign, start, DecodeDate(start).year});
    }
    SetGengoTable(std::move(rows));
}

TWarekiRec DateToWareki(Date date) {
    TWarekiRec r;
    const Ymd d = DecodeDate(date);
    if (date > 0) {
        for (const auto& era : GengoTable()) {
            if (era.name.empty()) break;
            r.name = era.name;
            r.sign = era.sign;
            r.year = d.year - era.firstYear + 1;
            if (date >= era.startDate) break;
        }
    }
    if (r.name.empty()) r.year = d.year;
    r.month = d.month;
    r.day = d.day;
    return r;
}

}  // namespace rendo
