/*
 * Turns one data-list row into what the selection grid and the list print show: the eight cell
 * texts, the mark icon and the tool tips. SentakuCellTexts converts the Shift_JIS fields to UTF-8
 * and blanks cells that do not apply to child or unnamed rows. SentakuCellTip reuses those texts
 * for the mark cell, so the tip always matches the cell. StoredOnServer is the single test behind
 * the stand-alone mark in the text, the icon and the tip.
 */
#include "datalist/DataSentakuCells.h"

#include "env/AppEnvironment.h"
#include "platform/Path.h"
#include "platform/StoredPath.h"
#include "text/Sjis.h"

namespace rendo {

namespace {

// Only the bytes a to z are changed; every other byte passes through unchanged, including the
// non-ASCII bytes of Shift_JIS names.
char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

// The comparison ignores the case of the ASCII letters only. For example, a system folder of
// "C:\Rendo" with a pasname of "c:\rendo\Data01" gives "~\Data01". A pasname shorter than the
// prefix, one that differs from it, or an empty prefix is returned unchanged.
std::string SentakuFolderText(const std::string& pasname) {
    const std::string prefix = ExcludeDelimiter(AppEnvironment().systemFolder);
    if (prefix.empty() || pasname.size() < prefix.size()) return pasname;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (AsciiUpper(pasname[i]) != AsciiUpper(prefix[i])) return pasname;
    return "~" + pasname.substr(prefix.size());
}

bool StoredOnServer(const TDataListRec& row) {
    return row.NETDRIVE == 1 && row.KYOYULOCK == 0;
}

// In stand-alone mode only the server mark can appear. In client/server mode a lock wins even on
// an unnamed row, and an unnamed unlocked row shows no icon.
SentakuMark SentakuMarkOf(const TDataListRec& row, ConnectionMode connectionMode) {
    if (connectionMode == ConnectionMode::StandAlone)
        return StoredOnServer(row) ? SentakuMark::OnServer : SentakuMark::None;
    if (row.DATALOCK != 0) return SentakuMark::Locked;
    return IsUnnamed(row.ENTTEXT) ? SentakuMark::None : SentakuMark::Unlocked;
}

std::string SentakuCellTip(const TDataListRec& row, SentakuColumn column,
                           ConnectionMode connectionMode) {
    if (column == SentakuColumn::Folder) return PathText(row.PASNAME);
    if (column == SentakuColumn::Mark)
        return SentakuCellTexts(row, false, connectionMode)[static_cast<int>(column)];
    return {};
}

// In client/server mode a named but unlocked row gets the Unlocked icon but an empty mark text.
// Child rows leave the No cell empty. Unnamed rows show no year and "～" as the period.
SentakuCells SentakuCellTexts(const TDataListRec& r, bool child, ConnectionMode connectionMode) {
    const bool named = !IsUnnamed(r.ENTTEXT);
    std::string mark;
    if (connectionMode == ConnectionMode::StandAlone) {
        if (StoredOnServer(r)) mark = "共有";
    } else if (r.DATALOCK != 0) {
        mark = "鍵";
    }
    return {
        child ? std::string() : std::to_string(r.REC),
        SjisToUtf8(r.DATACODE),
        SjisToUtf8(r.ListName),
        named ? std::to_string(r.NENDO) + " 期" : std::string(),
        named ? r.PeriodText : std::string("～"),
        PathText(SentakuFolderText(r.PASNAME)),
        SjisToUtf8(r.VER_TEXT),
        mark,
    };
}

}  // namespace rendo
