/*
 * Rewrites SQL in one left-to-right pass: quoted runs and comments are copied whole, each ":NAME"
 * becomes "?" and its upper-cased name is recorded, and each bare "?" records an empty name.
 */
#include "db/FbNamedParams.h"

namespace rendo {

namespace {

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsNamePart(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '$';
}

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Index just past a quoted run that starts at i; a doubled quote stays inside.
size_t SkipQuoted(std::string_view sql, size_t i) {
    char quote = sql[i];
    for (++i; i < sql.size(); ++i) {
        if (sql[i] != quote) continue;
        // A doubled quote, as in 'it''s', is an escaped quote and the run goes on.
        if (i + 1 < sql.size() && sql[i + 1] == quote) {
            ++i;
            continue;
        }
        return i + 1;
    }
    // An unclosed quote runs to the end of the text.
    return sql.size();
}

}  // namespace

FbParsedSql ParseNamedParams(std::string_view sql) {
    FbParsedSql out;
    out.sql.reserve(sql.size());
    size_t i = 0;
    while (i < sql.size()) {
        char c = sql[i];
        size_t next = i + 1;
        if (c == '\'' || c == '"') {
            next = SkipQuoted(sql, i);
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            // A line comment is copied through its newline, or to the end of the text.
            next = sql.find('\n', i);
            next = (next == std::string_view::npos) ? sql.size() : next + 1;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            next = sql.find("*/", i + 2);
            next = (next == std::string_view::npos) ? sql.size() : next + 2;
        } else if (c == '?') {
            // The "?" itself is kept by the append below, with an empty name in its position.
            out.names.emplace_back();
        } else if (c == ':' && i + 1 < sql.size() && IsNameStart(sql[i + 1])) {
            // E.g. "where id = :Id and x = ':no'" becomes "where id = ? and x = ':no'" with names
            // {"ID"}.
            size_t end = i + 1;
            std::string name;
            while (end < sql.size() && IsNamePart(sql[end])) name += Upper(sql[end++]);
            out.names.push_back(std::move(name));
            out.sql += '?';
            i = end;
            continue;
        }
        out.sql.append(sql.substr(i, next - i));
        i = next;
    }
    return out;
}

}  // namespace rendo
