// The rebuild of a data set's user database: the engine's own backup and
// restore, guarded by a copy of the database taken first and put back after
// any failure, so that a rebuild can never lose the books.
#pragma once

#include <string>

#include "db/BackupRestoreWorker.h"

namespace rendo {

struct RebuildRequest {
    std::string folder;           // the data folder
    bool fromSharedList = false;  // an area of a shared drive: rebuilt on this computer
    int status = 1;               // the data state; 10 (damaged) adds a warning to the question
    // The data-list row, locked for the rebuild in client/server mode.
    std::string listTable = "DATALIST";
    int rec = 0;
    int dataLock = 0;
    // Passed to the worker: called between its steps on its thread.
    TBackupRestoreWorker::StepHook stepHook;
};

enum class RebuildResult {
    Rebuilt,   // said so
    InUse,     // others are attached (said), or that could not be told
    Declined,  // the operator said no
    Failed,    // said; the database is the one from before (also: refused, as an
               // earlier rebuild's files are still there)
};

RebuildResult RebuildDataSet(const RebuildRequest& request);

// The texts the rebuild shows (UTF-8).
inline constexpr const char* kRebuildInUse =
    "現在、他のユーザーがデータに接続中です。他のユーザーがデータに接続している間はデータの再構築は"
    "行えません。";
inline constexpr const char* kRebuildCopyFailed =
    "データ再構築の前処理（会計データのコピー）に失敗しました。";
inline constexpr const char* kRebuildFailed = "データ再構築の処理に失敗しました。";
inline constexpr const char* kRebuildLeftoversKept =
    "前回のデータの再構築で作成されたファイルが残っているため、データの再構築は行えません。";
inline constexpr const char* kRebuildLockedByOther =
    "このデータは、他のオペレータによりロックされているため再構築は行えません。";
inline constexpr const char* kRebuildDone = "データの再構築は適正に行われました。";

}  // namespace rendo
