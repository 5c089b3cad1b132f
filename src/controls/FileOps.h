// Guarded file operations. None of them works on a drive root or on the
// system folder: such a path is refused with a message before anything on
// disk is touched.
//
// A path's last part may hold the wildcards "*" and "?" (matched without
// regard to case, "*.*" matching every name); the operation then applies to
// every match in the folder, and the folder itself must be safe.
//
// There is no recycle bin here, so "allow undo" is accepted and ignored: a
// deletion is final.
#pragma once

#include <string_view>

namespace rendo {

enum ShellOperation : int { soMove = 1, soCopy = 2, soDelete = 3, soRename = 4 };

// False for a blank path, the system folder and a drive root ("/", "X:",
// "X:\"); true otherwise.
bool IsSafeFolder(std::string_view path);

// soDelete removes the path (a folder with all it holds). soRename renames
// the path to newName: a bare name stays in the same folder, a path moves
// there; an existing newName is never replaced. Any other operation gives
// false. A refused path shows "ルート・システムディレクトリは、削除できません。"
// (or "…変更できません。") with the path; other failures are shown when
// showErrors is set. True when the operation was done.
bool ShellDelete(std::string_view path, int operation, bool allowUndo, bool showErrors,
                 std::string_view newName = {});

// soCopy or soMove of a file or folder (recursively) to target. Into an
// existing folder the source keeps its name; otherwise target is the new
// name. Wildcard matches always go into the target folder. Missing folders
// are created, existing files replaced without asking. Refused paths and
// failures are shown as errors; true when everything was done.
bool ShellCopy(std::string_view source, std::string_view target, int operation);

// Copies one file, replacing the target. Shows nothing.
bool CopyFileOver(std::string_view source, std::string_view target);

}  // namespace rendo
