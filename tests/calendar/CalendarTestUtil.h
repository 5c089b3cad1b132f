// Shorthands for the calendar tests.
#pragma once

#include <cstdio>
#include <string>

#include "calendar/Date.h"
#include "calendar/EraDisplay.h"
#include "calendar/EraTable.h"

namespace rendo::test {

inline Date D(int y, int m, int d) {
    return EncodeDate(y, m, d);
}

// yyyy-mm-dd, for readable failure output.
inline std::string Iso(Date date) {
    const Ymd d = DecodeDate(date);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

// Keeps the process-wide era table and display switch as they were.
class EraStateGuard {
public:
    EraStateGuard() : table_(GengoTable()), display_(EraDisplaySwitch()) {}
    ~EraStateGuard() {
        SetGengoTable(table_);
        SetEraDisplaySwitch(display_);
    }
    EraStateGuard(const EraStateGuard&) = delete;
    EraStateGuard& operator=(const EraStateGuard&) = delete;

private:
    TGengoArray table_;
    int display_;
};

}  // namespace rendo::test
