/*
 * Moves a stand-alone data set between its local folder and the shared server through the list
 * control: a fetch before it is opened, a store after it is given up. Both act only for an
 * operator logon in stand-alone mode and report success otherwise. Each turns the local data
 * folder into a share path and goes on from its NETDRIVE and KYOYULOCK flags: the fetch when
 * KYOYULOCK is 0, the store when it is 1, both only with NETDRIVE 1. The transfer runs under a
 * progress window inside RunBusy, and any exception becomes an operator message and a not-ready
 * result.
 */
#include "datalist/SharedDataRoad.h"

#include <exception>
#include <filesystem>

#include "controls/BusyWork.h"
#include "controls/FileFailure.h"
#include "controls/Message.h"
#include "controls/MessageBox2.h"
#include "controls/Progress.h"
#include "datalist/DataSentakuListCtl.h"
#include "db/DataModule.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "platform/Path.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

// An information box with only its first two lines filled.
void ShowTwoLines(const std::string& first, const std::string& second) {
    TMessage2InfoRec box;
    InitMessage2Info(static_cast<int>(MsgType::Information), box);
    box.lines[0].text = first;
    box.lines[1].text = second;
    ShowMessage2(box);
}

}  // namespace

SharedFetch FetchSharedData(TDataSentakuListCtl& ctl, bool automatic) {
    const AppEnvironmentRec& env = AppEnvironment();
    if (env.logonKind != LogonKind::Operator || env.connectionMode != ConnectionMode::StandAlone)
        return SharedFetch::Ready;
    TSharePath share;
    if (!ctl.ConvLocalPathToSharePath(env.dataFolder, share)) {
        ShowMessage("共有データパスの変換に失敗しました。データ選択画面を開きます。",
                    MsgType::Warning, Btn::Ok);
        return SharedFetch::NotReady;
    }
    // A folder not on a network drive, or with KYOYULOCK other than 0, needs no fetch and is ready
    // as it stands.
    if (share.NETDRIVE != 1 || share.KYOYULOCK != 0) return SharedFetch::Ready;
    // Only an automatic call downloads; a manual one reports the unfetched set and sends the
    // operator to the selection screen.
    if (!automatic) {
        ShowMessage("このデータは共有取得が行われていません。データ選択画面を開きます。",
                    MsgType::Warning, Btn::Ok);
        return SharedFetch::NotReady;
    }
    int result = 0;
    try {
        ProgressScope progress("共有データ受信中", "共有データから受信中…");
        TDataSentakuRec rec;
        // The inner catch stops the animation while the progress window still exists and rethrows;
        // the window goes as the scope unwinds, before the outer handler shows the message.
        try {
            RunBusy([&] {
                ctl.LoadSharedRecord(env.dataFolder, rec);
                result = ctl.DownloadSharedData(rec, true);
            });
        } catch (const std::exception&) {
            progress.StopAnimation();
            throw;
        }
    } catch (const std::exception& e) {
        ShowMessage(OperatorText(e), MsgType::Warning, Btn::Ok);
        return SharedFetch::NotReady;
    }
    std::error_code ec;
    // A download result of 1 counts only if the data file is really present; 1 without the file,
    // or any value other than -1, falls through to the server message naming the share path.
    if (result == 1 &&
        std::filesystem::is_regular_file(JoinPath(env.dataFolder, ProductInfo().dataFile), ec))
        return SharedFetch::Ready;
    if (result == -1) return SharedFetch::Refused;
    ShowTwoLines(
        "共有サーバーが起動していない、接続が切断されている または "
        "共有サーバー上のデータ領域が削除された可能性があります。",
        "共有データパス: " + share.path);
    return SharedFetch::NotReady;
}

SharedStore StoreSharedData(TDataSentakuListCtl& ctl) {
    const AppEnvironmentRec& env = AppEnvironment();
    if (env.logonKind != LogonKind::Operator || env.connectionMode != ConnectionMode::StandAlone ||
        env.dataFolder.empty())
        return SharedStore::Done;
    // A damaged local set is not stored, and no message is shown here.
    if (env.dataDamaged) return SharedStore::NotStored;
    if (SysSettings().bits.autoSendSharedData == 0) return SharedStore::Done;
    TSharePath share;
    if (!ctl.ConvLocalPathToSharePath(env.dataFolder, share)) {
        ShowMessage("共有データパスの変換に失敗しました。共有データの自動保管は行えませんでした。",
                    MsgType::Warning, Btn::Ok);
        return SharedStore::NotStored;
    }
    // Only a set on a network drive with KYOYULOCK 1 is uploaded; others have nothing to store.
    if (share.NETDRIVE != 1 || share.KYOYULOCK != 1) return SharedStore::Done;
    ProgressScope progress("共有データ送信中", "共有データへ送信中…");
    try {
        TDataSentakuRec rec;
        bool whole = false;
        int uploaded = 0;
        RunBusy([&] {
            ctl.LoadSharedRecord(env.dataFolder, rec);
            // whole stays true only while each check returns nonzero; after the first damaged
            // folder the remaining children are skipped, and the upload runs only if the parent
            // and every child passed.
            whole = DM().CheckDataDamage(env.hostName, env.dataFolder, false, true) != 0;
            for (const TDataListRec& child : rec.Children)
                if (whole)
                    whole = DM().CheckDataDamage(env.hostName, child.DataFolder, false, true) != 0;
            if (whole) uploaded = ctl.UploadSharedData(rec, true);
        });
        if (whole) {
            // An upload result of 1 is Done, -1 is Refused and any other value is NotStored.
            return uploaded == 1    ? SharedStore::Done
                   : uploaded == -1 ? SharedStore::Refused
                                    : SharedStore::NotStored;
        }
        progress.StopAnimation();
        ShowTwoLines(
            "合算・分散データに破損したデータが存在するため、共有データの自動保管を中止します。",
            "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。");
        return SharedStore::NotStored;
    } catch (const std::exception& e) {
        progress.StopAnimation();
        ShowMessage(OperatorText(e), MsgType::Warning, Btn::Ok);
        return SharedStore::NotStored;
    }
}

}  // namespace rendo
