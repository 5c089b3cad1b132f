// The selection's "共有取得" and "共有保管" in stand-alone mode.
#include <exception>

#include "controls/FileFailure.h"
#include "controls/Message.h"
#include "controls/Progress.h"
#include "datalist/DataSentakuController.h"
#include "db/DataModule.h"
#include "env/AppEnvironment.h"

namespace rendo {

namespace {

bool Confirmed(const char* text) {
    // Only Yes confirms; No or a closed box refuses.
    return ShowMessage(text, MsgType::Confirmation, Btn::Yes | Btn::No) == mrYes;
}

// A transfer that throws (a folder that cannot be copied) says why and counts as not done.
template <class F>
int Transfer(const char* caption, const char* text, F&& f) {
    // The progress display lasts as long as the transfer; its animation is stopped before the
    // warning box opens.
    ProgressScope progress(caption, text);
    try {
        return f();
    } catch (const std::exception& e) {
        progress.StopAnimation();
        ShowMessage(OperatorText(e), MsgType::Warning, Btn::Ok);
        return 0;
    }
}

}  // namespace

bool TDataSentakuController::CanFetchShared() const {
    // Only in stand-alone mode, with automatic sharing off and a parent row current.
    if (list_.connectionMode != ConnectionMode::StandAlone || autoShare_ || current_ < 0 ||
        IsChild(current_))
        return false;
    const TDataListRec& row = Row(current_);
    // A local slot must still be empty; a network slot must not already be taken out.
    return row.NETDRIVE == 0 ? row.ENTTEXT.empty() : row.KYOYULOCK == 0;
}

bool TDataSentakuController::CanStoreShared() const {
    if (list_.connectionMode != ConnectionMode::StandAlone || autoShare_ || current_ < 0 ||
        IsChild(current_))
        return false;
    const TDataListRec& row = Row(current_);
    // Only a network slot taken out by this operator, with DATA_STATUS other than 1.
    return row.NETDRIVE == 1 && row.KYOYULOCK == 1 && row.DATA_STATUS != 1;
}

SharedFetchStep TDataSentakuController::FetchShared() {
    if (!CanFetchShared()) {
        // The refusal is explained only for a local slot that already holds data.
        if (current_ >= 0 && Row(current_).NETDRIVE == 0 && !Row(current_).ENTTEXT.empty())
            ShowMessage("選択したフォルダには既にデータが登録されています。\r",
                        MsgType::Information, Btn::Ok);
        return SharedFetchStep::Done;
    }
    // An empty local slot needs an area chosen first; the caller then goes on through
    // FetchIntoBlankRow.
    if (Row(current_).NETDRIVE == 0) return SharedFetchStep::NeedArea;
    if (!Confirmed("共有データの取得を行います。よろしいですか？")) return SharedFetchStep::Done;
    // A copy, because Reload rebuilds the rows it came from.
    TDataSentakuRec rec = list_.rows.at(shown_.at(current_).row);
    const std::string keep = rec.PASNAME;
    Transfer("共有データ受信中", "共有データから受信中…",
             [&] { return list_.DownloadSharedData(rec, false); });
    Reload(keep);
    return SharedFetchStep::Done;
}

bool TDataSentakuController::FetchIntoBlankRow(const std::string& pasname,
                                               const std::string& name) {
    if (current_ < 0 || IsChild(current_) || Row(current_).NETDRIVE != 0) return false;
    TDataSentakuRec rec = list_.rows.at(shown_.at(current_).row);
    rec.NETDRIVE = 1;
    rec.PASNAME = pasname;
    rec.ENTTEXT = name;
    rec.ListName = name;
    // The local folder is worked out again once the slot points at the new area.
    rec.DataFolder = DataFolderOf(rec);
    const int result = Transfer("共有データ受信中", "共有データから受信中…",
                                [&] { return list_.DownloadSharedData(rec, false); });
    TDataSentakuRec loaded;
    list_.LoadSharedRecord(rec.DataFolder, loaded);
    Reload(pasname);
    // Another slot may name the same area: the fetched slot stays current.
    for (int i = 0; i < RowCount(); ++i)
        if (!IsChild(i) && Row(i).REC == rec.REC) current_ = i;
    // True only when the parent's transfer returned 1.
    return result == 1;
}

bool TDataSentakuController::StoreShared() {
    if (!CanStoreShared()) return false;
    if (!Confirmed("共有データの保管を行います。よろしいですか？")) return false;
    TDataSentakuRec rec = list_.rows.at(shown_.at(current_).row);
    const AppEnvironmentRec& env = AppEnvironment();
    for (const TDataListRec& child : rec.Children) {
        // The first member that CheckDataDamage reports as non-zero stops the whole store before
        // anything is sent.
        if (DM().CheckDataDamage(env.hostName, child.DataFolder, false, true) != 0) continue;
        ShowMessage(
            "合算・分散データに破損したデータが存在するため、共有データの保管を中止します。\r"
            "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。\r"
            "ご不明な点がございましたら、お問い合わせ先をご確認の上ご連絡下さい。",
            MsgType::Information, Btn::Ok);
        return false;
    }
    const std::string keep = rec.PASNAME;
    const int result = Transfer("共有データ送信中", "共有データへ送信中…",
                                [&] { return list_.UploadSharedData(rec, false); });
    Reload(keep);
    // True only when the upload of the parent returned 1.
    return result == 1;
}

}  // namespace rendo
