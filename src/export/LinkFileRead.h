// The reader of a link file already on disk, so that a run can show what
// writing over it changes. Texts stay the Shift_JIS bytes the file holds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rendo {

enum class LinkFileKind {
    Missing,      // no file in the place
    LinkFile,     // REPORT with SYSTEM/GYOUMUPREFIX "UG13"
    NotLinkFile,  // anything else, well-formed XML or not
    Unreadable,   // a file (or a folder, a device) that could not be read
};

struct LinkFileSubAccount {
    std::string code, name, zandaka;
};

struct LinkFileAccount {
    std::string code, name, zandaka;
    std::vector<LinkFileSubAccount> subs;
};

struct LinkFileContents {
    LinkFileKind kind = LinkFileKind::Missing;
    std::string tradeName;                  // BASIC/KOMONSAKINAME, Shift_JIS
    std::string yearFrom, yearTo;           // BASIC/JIGYOUNENDOFROM, JIGYOUNENDOTO, "yyyymmdd"
    std::vector<LinkFileAccount> accounts;  // DATA, in file order
};

// The file's bytes; never throws. Only kind is set unless it is a link file.
LinkFileContents ParseLinkFile(std::string_view bytes);
// Missing when there is no file at path.
LinkFileContents ReadLinkFile(const std::string& path);

// A text as ParseLinkFile gets it back from a file the writer wrote it into:
// the control characters the writer leaves out are gone, a NUL ends it.
std::string LinkFileText(std::string_view text);

}  // namespace rendo
