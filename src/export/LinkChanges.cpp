#include "export/LinkChanges.h"

#include <deque>
#include <map>
#include <optional>
#include <tuple>

#include "engine/Money.h"
#include "export/ComDataExport.h"
#include "text/Sjis.h"
#include "text/TextRoutines.h"

namespace rendo {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// An account or sub-account of either file, flattened in file order.
struct Entry {
    bool sub = false;
    std::string accountCode, code, name;
    std::int64_t yen = 0;
};

// Whole yen as the file writes them: empty for zero, a sign, digits. At most
// 18 digits, so that a difference cannot overflow; anything else is no
// number.
std::optional<std::int64_t> YenOf(std::string_view text) {
    if (text.empty()) return 0;
    bool negative = false;
    if (text.front() == '-' || text.front() == '+') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
    if (text.size() > 18) return std::nullopt;
    std::int64_t yen = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        yen = yen * 10 + (c - '0');
    }
    return negative ? -yen : yen;
}

bool FlattenOld(const LinkFileContents& old, std::vector<Entry>& entries) {
    for (const LinkFileAccount& a : old.accounts) {
        const std::optional<std::int64_t> yen = YenOf(a.zandaka);
        if (!yen) return false;
        entries.push_back({false, a.code, a.code, a.name, *yen});
        for (const LinkFileSubAccount& s : a.subs) {
            const std::optional<std::int64_t> subYen = YenOf(s.zandaka);
            if (!subYen) return false;
            entries.push_back({true, a.code, s.code, s.name, *subYen});
        }
    }
    return true;
}

// The rows as the new file will hold them, so that they meet the old
// file's texts on equal terms.
std::vector<Entry> FlattenNew(const std::vector<LinkRow>& rows) {
    std::vector<Entry> entries;
    for (const LinkRow& row : rows) {
        if (row.kind == LinkRowKind::Total) continue;
        const bool sub = row.kind == LinkRowKind::SubAccount;
        const std::string code = LinkFileText(row.code);
        Entry& e = entries.emplace_back();
        e.sub = sub;
        e.accountCode = sub ? LinkFileText(row.accountCode) : code;
        e.code = code;
        e.name = LinkFileText(row.name);
        // The rows are made with the file's text; the figure is the fallback.
        e.yen = YenOf(row.zandaka).value_or(RoundMoney(1, row.closing) / kYen);
    }
    return entries;
}

using Key = std::tuple<bool, std::string, std::string>;

Key KeyOf(const Entry& e) {
    return {e.sub, e.sub ? e.accountCode : std::string(), e.code};
}

LinkChange ChangeOf(ChangeKind kind, const Entry& e, std::int64_t oldYen, std::int64_t newYen) {
    return {kind, e.sub, e.accountCode, e.code, e.name, oldYen, newYen};
}

bool SameKey(const Entry& a, const Entry& b) {
    return a.sub == b.sub && a.code == b.code && (!a.sub || a.accountCode == b.accountCode);
}

std::vector<LinkChange> Changes(const std::vector<Entry>& olds, const std::vector<Entry>& news) {
    std::vector<std::size_t> oldOf(news.size(), kNone), newOf(olds.size(), kNone);
    // Usually the same accounts in the same order: paired where they stand
    // until the first difference, which leaves the same occurrences of each
    // key on both sides for the rest.
    std::size_t same = 0;
    for (; same < olds.size() && same < news.size() && SameKey(olds[same], news[same]); ++same)
        oldOf[same] = newOf[same] = same;
    // Pair in order of occurrence within each key.
    std::map<Key, std::deque<std::size_t>> waiting;
    for (std::size_t j = same; j < olds.size(); ++j) waiting[KeyOf(olds[j])].push_back(j);
    for (std::size_t i = same; i < news.size(); ++i) {
        const auto it = waiting.find(KeyOf(news[i]));
        if (it == waiting.end() || it->second.empty()) continue;
        oldOf[i] = it->second.front();
        newOf[oldOf[i]] = i;
        it->second.pop_front();
    }
    // Each dropped entry follows the partner of the last entry before it
    // that is still there; kNone gathers those before every such entry.
    std::map<std::size_t, std::vector<std::size_t>> droppedAfter;
    std::size_t anchor = kNone;
    for (std::size_t j = 0; j < olds.size(); ++j) {
        if (newOf[j] != kNone)
            anchor = newOf[j];
        else
            droppedAfter[anchor].push_back(j);
    }
    std::vector<LinkChange> changes;
    const auto addDropped = [&](std::size_t after) {
        const auto it = droppedAfter.find(after);
        if (it == droppedAfter.end()) return;
        for (const std::size_t j : it->second)
            changes.push_back(ChangeOf(ChangeKind::Dropped, olds[j], olds[j].yen, 0));
    };
    addDropped(kNone);
    for (std::size_t i = 0; i < news.size(); ++i) {
        const Entry& e = news[i];
        if (oldOf[i] == kNone)
            changes.push_back(ChangeOf(ChangeKind::Added, e, 0, e.yen));
        else if (olds[oldOf[i]].yen != e.yen)
            changes.push_back(ChangeOf(ChangeKind::Changed, e, olds[oldOf[i]].yen, e.yen));
        addDropped(i);
    }
    return changes;
}

std::string Label(const LinkChange& c) {
    // Appended piece by piece: GCC 12 warns (-Wrestrict, wrongly) about
    // "-" + a temporary string at -O3.
    std::string label = SjisToUtf8(c.accountCode);
    if (c.subAccount) {
        label += '-';
        label += SjisToUtf8(c.code);
    }
    label += ' ';
    label += SjisToUtf8(c.name);
    return label;
}

// "yyyymmdd" as "yyyy/mm/dd"; anything else as the file holds it.
std::string ShownDate(std::string_view ymd) {
    if (ymd.size() != 8 || ymd.find_first_not_of("0123456789") != std::string_view::npos)
        return SjisToUtf8(ymd);
    return std::string(ymd.substr(0, 4)) + "/" + std::string(ymd.substr(4, 2)) + "/" +
           std::string(ymd.substr(6, 2));
}

}  // namespace

LinkChanges CompareWithPrevious(const LinkFileContents& old, const std::vector<LinkRow>& rows,
                                std::string_view tradeName, int yearStart, int yearEnd) {
    LinkChanges result;
    switch (old.kind) {
        case LinkFileKind::Missing:
            return result;
        case LinkFileKind::NotLinkFile:
        case LinkFileKind::Unreadable:
            result.previous = PreviousFile::NotLinkFile;
            return result;
        case LinkFileKind::LinkFile:
            break;
    }
    result.previousTradeName = old.tradeName;
    result.previousYearFrom = old.yearFrom;
    result.previousYearTo = old.yearTo;
    if (old.tradeName != LinkFileText(tradeName)) {
        result.previous = PreviousFile::OtherCompany;
        return result;
    }
    if (old.yearFrom != DateToYmd(yearStart) || old.yearTo != DateToYmd(yearEnd)) {
        result.previous = PreviousFile::OtherYear;
        return result;
    }
    std::vector<Entry> olds;
    if (!FlattenOld(old, olds)) {
        // Not as this program writes a balance: nothing to compare with.
        result.previous = PreviousFile::NotLinkFile;
        return result;
    }
    result.previous = PreviousFile::SameBooks;
    result.changes = Changes(olds, FlattenNew(rows));
    return result;
}

std::vector<std::string> LinkChanges::Lines() const {
    std::vector<std::string> lines;
    switch (previous) {
        case PreviousFile::None:
        case PreviousFile::NotLinkFile:
            break;
        case PreviousFile::OtherCompany:
            lines.push_back("上書きする中間ファイルは別の会社のものです。 (" +
                            SjisToUtf8(previousTradeName) + ")");
            break;
        case PreviousFile::OtherYear:
            lines.push_back("上書きする中間ファイルは別の事業年度のものです。 (" +
                            ShownDate(previousYearFrom) + "～" + ShownDate(previousYearTo) + ")");
            break;
        case PreviousFile::SameBooks: {
            if (changes.empty()) {
                lines.push_back("前回の中間ファイルと同じ内容です。");
                break;
            }
            int changed = 0, added = 0, dropped = 0;
            for (const LinkChange& c : changes) {
                if (c.kind == ChangeKind::Changed) ++changed;
                if (c.kind == ChangeKind::Added) ++added;
                if (c.kind == ChangeKind::Dropped) ++dropped;
            }
            lines.push_back("前回の中間ファイルとの差異: 変更 " + std::to_string(changed) +
                            " 件、追加 " + std::to_string(added) + " 件、削除 " +
                            std::to_string(dropped) + " 件");
            for (const LinkChange& c : changes) {
                switch (c.kind) {
                    case ChangeKind::Changed:
                        lines.push_back("変更 " + Label(c) + ": " + FormatThousands(c.oldYen) +
                                        " → " + FormatThousands(c.newYen) + " (差額 " +
                                        FormatThousands(c.Difference()) + ")");
                        break;
                    case ChangeKind::Added:
                        lines.push_back("追加 " + Label(c) + ": " + FormatThousands(c.newYen));
                        break;
                    case ChangeKind::Dropped:
                        lines.push_back("削除 " + Label(c) + ": " + FormatThousands(c.oldYen));
                        break;
                }
            }
            break;
        }
    }
    return lines;
}

}  // namespace rendo
