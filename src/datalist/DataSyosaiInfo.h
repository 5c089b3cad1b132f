// The details of one data set as its details dialog shows them: what its
// data information says, the name it is listed under, the update lock, the
// offer to clear a state a crashed run left behind, and the rebuild. The
// window maps these answers; every rule lives here.
#pragma once

#include <optional>
#include <string>

#include "datalist/DataListRec.h"
#include "datalist/DataRebuild.h"
#include "db/DataInfomationRec.h"

namespace rendo {

// Set by the caller before each opening. Texts are Shift_JIS bytes.
struct SyosaiParams {
    bool fromSharedList = false;
    TDataListRec row;
    std::string folder;
    int updateLock = 0;
    std::string listName;
    bool nameReadOnly = false;
    std::string listTable = "DATALIST";  // the row's table, locked during a rebuild
};

// Read by the caller after the dialog closed.
struct SyosaiResults {
    std::string listName;  // Shift_JIS, trimmed
    bool clearStatus = false;
    int updateLock = 0;
    bool rebuilt = false;  // also after キャンセル
};

enum class SyosaiDialogResult : int { Ok = 1, Cancelled = 2 };

// What OK did: the dialog closes with the results, or it stays (with the
// company name to put into the name field when the operator took it).
struct SyosaiOkAnswer {
    bool close = false;
    std::optional<std::string> nameField;  // UTF-8
};

// The UTF-8 texts of the window.
inline constexpr const char* kSyosaiCaption = "データの詳細情報";
inline constexpr const char* kSyosaiNotSet = "設定なし";
inline constexpr const char* kSyosaiClearText = "データの状態をクリアする";
inline constexpr const char* kSyosaiLockText = "禁止する";
inline constexpr const char* kSyosaiRestrictionNotice =
    "現在、オペレータ毎のデータ選択は制限されていません。";
inline constexpr const char* kSyosaiRebuildKey = "F7:再構築";
inline constexpr const char* kSyosaiClearHint =
    "データ状態をクリアします。|"
    "「データ処理中にアプリケーションが異常終了した」等でデータが「使用中」"
    "になってしまった場合に、この項目にチェックを入れて［OK］を押すと次回よりデータの選択が可能とな"
    "りま"
    "す。";
inline constexpr const char* kSyosaiLockHint =
    "データ更新の許可／禁止を設定します。|"
    "この項目にチェックを入れると、「データ選択」画面から古いバー"
    "ジョンのデータ（更新が必要なデータ）の選択を不可にします。\r\n※選択不可データはグレー表示され"
    "ます"
    "。";

// The name of a data kind: only the exact pairs have one ("" otherwise).
std::string DataKindName(DataKind dataKind, int codeType);

class TDataSyosaiInfo {
public:
    // Reads the folder's data information and works out what is offered.
    void Open(const SyosaiParams& params);

    const TDataInfomationRec& Record() const { return rec_; }
    const SyosaiParams& Params() const { return params_; }

    // "管理情報"
    std::string StatusText() const;
    std::string FolderText() const;
    std::string FolderHint() const;
    bool ClearOffered() const { return clearOffered_; }
    bool UpdateLocked() const { return params_.updateLock == 1; }
    bool RestrictionNoticeShown() const;

    // "基本情報", each "設定なし" when absent.
    std::string Code() const;
    std::string Kind() const;
    std::string Shougou() const;
    std::string Kana() const;
    std::string ListName() const;
    std::string Nendo() const;
    std::string Period() const;
    std::string Tanto() const;
    std::string Bumon() const;
    std::string Siten() const;
    std::string Siwake() const;

    bool NameReadOnly() const { return nameReadOnly_; }
    std::string NameHint() const;
    bool OkShown() const;
    bool RebuildOffered() const { return rebuildOffered_; }
    // The F7 key's caption; blank while the name field is composing.
    std::string RebuildKeyText(bool composing) const;

    // OK with the fields as they stand (name in UTF-8).
    SyosaiOkAnswer Ok(const std::string& nameUtf8, bool clearChecked, bool lockChecked);
    // F7: the rebuild, then the details read again. The hook goes to the
    // backup-and-restore worker.
    RebuildResult Rebuild(TBackupRestoreWorker::StepHook hook = {});

    const SyosaiResults& Results() const { return results_; }

private:
    bool Locked() const { return rec_.status == kDataStatusLocked; }
    std::string Value(const std::string& utf8) const;

    SyosaiParams params_;
    TDataInfomationRec rec_;
    bool read_ = false;
    bool clearOffered_ = false;
    bool rebuildOffered_ = false;
    bool nameReadOnly_ = false;
    SyosaiResults results_;
};

}  // namespace rendo
