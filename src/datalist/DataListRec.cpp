/*
 * Helpers for data list rows: the two special area names in Shift_JIS, the slot name of a row
 * number, the folder holding a row's data, and the display text of a period.
 */
#include "datalist/DataListRec.h"

#include <cstdio>

#include "controls/DateTexts.h"
#include "env/AppEnvironment.h"
#include "platform/Path.h"
#include "text/Sjis.h"

namespace rendo {

const std::string& EmptyAreaName() {
    // The conversion runs once, on first use, and later calls return the same string.
    static const std::string name = Utf8ToSjis(kEmptyAreaUtf8);
    return name;
}

const std::string& NewAreaName() {
    static const std::string name = Utf8ToSjis(kNewAreaUtf8);
    return name;
}

bool IsUnnamed(const std::string& enttext) {
    return enttext.empty() || enttext == EmptyAreaName() || enttext == NewAreaName();
}

std::string SlotName(int rec) {
    char text[16];
    // The number is zero-padded to four digits, so 7 becomes "0007" and 12345 stays "12345".
    std::snprintf(text, sizeof text, "%.4d", rec);
    return text;
}

std::string DataFolderOf(const TDataListRec& rec) {
    const std::string pas = ExcludeDelimiter(rec.PASNAME);
    // A row that is not shared, or has a blank path, returns PASNAME without its trailing
    // delimiter.
    if (rec.NETDRIVE != 1 || pas.empty()) return pas;
    // A shared data set is worked on in a local copy in its slot folder.
    const std::string slot = JoinPath(AppEnvironment().systemFolder, SlotName(rec.REC));
    // Parent kinds (GASSAN 0 to 2) use the slot folder itself. Others use a subfolder named after
    // PASNAME's last part; for example, REC 3 with PASNAME ending in A gives systemFolder/0003/A.
    if (IsParentKind(rec.GASSAN)) return slot;
    return JoinPath(slot, ExtractFileName(pas));
}

std::string PeriodTextOf(double kishu, double kimatu) {
    return FormatPeriod(static_cast<Date>(kishu), static_cast<Date>(kimatu));
}

}  // namespace rendo
