/*
 * Helpers shared by the data-list code. They uppercase Shift JIS text, test text for blankness and
 * paths for network shares, parse slash dates, attach member rows to their parent rows, and bind a
 * record's fields to whichever named parameters a statement uses.
 */
#include <algorithm>
#include <functional>
#include <map>

#include "calendar/Date.h"
#include "controls/Utils.h"
#include "datalist/DataSentakuListInternal.h"
#include "platform/Path.h"
#include "platform/StoredPath.h"
#include "text/Sjis.h"
#include "text/TextRoutines.h"

namespace rendo::datalist {

// Only single-byte a–z is raised. SjisCharLen steps over each double-byte character whole, so
// trail bytes that fall in the ASCII lowercase range are left alone.
std::string UpperSjis(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t n = SjisCharLen(out, i);
        if (n == 1 && out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 32);
        i += n;
    }
    return out;
}

bool IsBlankText(std::string_view text) {
    return TrimWide(text).empty();
}

// A path counts as networked when its universal form has a share part.
bool IsNetworkPath(const std::string& path) {
    return !ShareOf(GetUniversalPath(path)).empty();
}

// Empty text gives an empty string, not an error.
std::string DriveLetter(const std::string& path) {
    return path.substr(0, 1);
}

// Text that does not parse gives day 0.
double SlashTextDay(const std::string& text) {
    const auto day = ParseSlashDate(text);
    return day ? *day : 0;
}

// The child goes to the first row with the same REC and is dropped when there is none; ChildCount
// is kept equal to the size of Children.
void AttachChild(TDataSentakuRecArray& rows, const TDataListRec& child) {
    auto parent = std::find_if(rows.begin(), rows.end(),
                               [&](const TDataSentakuRec& p) { return p.REC == child.REC; });
    if (parent == rows.end()) return;
    parent->Children.push_back(child);
    parent->ChildCount = static_cast<int>(parent->Children.size());
}

// Binds only the names the statement declares and skips the rest, so one binder serves INSERT,
// UPDATE and COUNT statements. GROUPID comes from GroupId(), not the record. PASNAME goes through
// StoredPath, and KISHU and KIMATU are bound as dates.
void BindRecord(FbStatement& st, const TDataListRec& r) {
    using Text = std::function<const std::string&(const TDataListRec&)>;
    using Int = std::function<std::int32_t(const TDataListRec&)>;
    // Built once, on the first call, and shared by every later call.
    static const std::map<std::string, Text> texts = {
        {"ENTTEXT", [](const TDataListRec& x) -> const std::string& { return x.ENTTEXT; }},
        {"SHOUGOU", [](const TDataListRec& x) -> const std::string& { return x.SHOUGOU; }},
        {"VER_TEXT", [](const TDataListRec& x) -> const std::string& { return x.VER_TEXT; }},
        {"DATACODE", [](const TDataListRec& x) -> const std::string& { return x.DATACODE; }},
        {"YOBI1", [](const TDataListRec& x) -> const std::string& { return x.YOBI1; }},
        {"YOBI2", [](const TDataListRec& x) -> const std::string& { return x.YOBI2; }},
        {"YOBI3", [](const TDataListRec& x) -> const std::string& { return x.YOBI3; }},
    };
    static const std::map<std::string, Int> ints = {
        {"REC", [](const TDataListRec& x) { return x.REC; }},
        {"ROWNO", [](const TDataListRec& x) { return x.ROWNO; }},
        {"NETDRIVE", [](const TDataListRec& x) { return x.NETDRIVE; }},
        {"DATATYPE", [](const TDataListRec& x) { return DataKindNumber(x.DATATYPE); }},
        {"CODETYPE", [](const TDataListRec& x) { return x.CODETYPE; }},
        {"NENDO", [](const TDataListRec& x) { return x.NENDO; }},
        {"DATALOCK", [](const TDataListRec& x) { return x.DATALOCK; }},
        {"KYOYULOCK", [](const TDataListRec& x) { return x.KYOYULOCK; }},
        {"TANTOU", [](const TDataListRec& x) { return x.TANTOU; }},
        {"VER_MAJOR", [](const TDataListRec& x) { return x.VER_MAJOR; }},
        {"VER_MINOR1", [](const TDataListRec& x) { return x.VER_MINOR1; }},
        {"VER_MINOR2", [](const TDataListRec& x) { return x.VER_MINOR2; }},
        {"UPDATE_LOCK", [](const TDataListRec& x) { return x.UPDATE_LOCK; }},
        {"GASSAN", [](const TDataListRec& x) { return std::int32_t{x.GASSAN}; }},
        {"DATA_STATUS", [](const TDataListRec& x) { return std::int32_t{x.DATA_STATUS}; }},
    };
    for (const std::string& name : st.paramNames()) {
        if (name == "PASNAME") {
            st.SetText(name, StoredPath(r.PASNAME));
        } else if (auto t = texts.find(name); t != texts.end()) {
            st.SetText(name, t->second(r));
        } else if (auto i = ints.find(name); i != ints.end()) {
            st.SetInt32(name, i->second(r));
        } else if (name == "GROUPID") {
            st.SetInt32(name, GroupId());
        } else if (name == "KISHU") {
            st.SetDate(name, static_cast<std::int32_t>(r.KISHU));
        } else if (name == "KIMATU") {
            st.SetDate(name, static_cast<std::int32_t>(r.KIMATU));
        }
    }
}

}  // namespace rendo::datalist
