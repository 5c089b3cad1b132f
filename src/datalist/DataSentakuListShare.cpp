/*
 * Fetches a shared data area from its network location into a local data folder and sends it back,
 * keeping the data-list rows in step with the server. LoadSharedRecord rebuilds a record from a
 * local folder path. DownloadSharedData reads the server's data info and refreshes the parent row
 * and its merged member rows before any copy, so the list shows the server's facts even when the
 * fetch is refused. It then copies the parent and each member. UploadSharedData refuses a copy
 * held by another operator or damaged, sends the parent, removes the server members this operator
 * took out, and sends the local ones in their place. Status boxes appear only when quiet is false.
 */
#include <chrono>
#include <filesystem>
#include <thread>

#include "controls/FileOps.h"
#include "controls/Message.h"
#include "controls/Utils.h"
#include "datalist/DataPathCheck.h"
#include "datalist/DataSentakuListCtl.h"
#include "datalist/DataSentakuListInternal.h"
#include "db/DataInfomation.h"
#include "env/ProductInfo.h"
#include "platform/Path.h"
#include "text/Sjis.h"

namespace rendo {

using namespace datalist;

namespace {

constexpr const char* kUnreachable =
    "共有サーバーが起動していない、接続が切断されている または "
    "共有サーバー上のデータ領域が削除された可能性があります。";
constexpr const char* kDamaged =
    "共有サーバー上のデータが破損しているため、共有データの取得を中止します。\r"
    "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。";
constexpr const char* kInUse = "共有データは現在使用されています。";

// True only when the folder holds the product's data file as a regular file; a missing or
// unreadable folder gives false through the error code instead of throwing.
bool HoldsUserDatabase(const std::string& folder) {
    std::error_code ec;
    return std::filesystem::is_regular_file(JoinPath(folder, ProductInfo().dataFile), ec);
}

// The status box of the shared fetch and store.
void ShowStatus(const std::string& label, const std::string& path, const TDataInfomationRec* holder,
                std::int32_t holderCode, const std::string& holderName, const std::string& text) {
    // Lines are separated by \r; the holder block is added only when a holder is given.
    std::string box = "選択データの状態\r\r" + label + "\r　" + path;
    if (holder) {
        // A code of 0 or below leaves out the operator line, but the name line is still written.
        if (holderCode > 0)
            box += "\r\r【オペレータ】\r　" + std::to_string(PlainOperatorCode(holderCode));
        box += "\r\r【オペレータ名】\r　" + SjisToUtf8(holderName);
    }
    ShowMessage(box + "\r\r" + text, MsgType::Warning, Btn::Ok);
}

// Swaps a leading prefix, compared byte for byte and case-sensitively: "S:\A\B" with from "S:\A"
// and to "C:\L" gives "C:\L\B", and a path that does not start with from comes back unchanged.
std::string Replaced(const std::string& path, const std::string& from, const std::string& to) {
    if (path.compare(0, from.size(), from) != 0) return path;
    return to + path.substr(from.size());
}

}  // namespace

bool TDataSentakuListCtl::LoadSharedRecord(const std::string& path, TDataSentakuRec& rec) {
    ClearDataListRecord(rec, "");
    rec.ChildCount = 0;
    rec.Children.clear();
    rec.DataFolder = path;
    TSharePath share;
    ConvLocalPathToSharePath(path, share);
    rec.PASNAME = share.path;
    rec.KYOYULOCK = share.KYOYULOCK;
    rec.NETDRIVE = share.NETDRIVE;
    // In client/server mode only FindRecByPath is used; otherwise GetRecNoFromPath is tried first.
    int recNo = connectionMode == ConnectionMode::ClientServer ? FindRecByPath(path)
                                                               : GetRecNoFromPath(path);
    // A 0 from the first lookup falls back to the path search; a negative number does not.
    if (recNo == 0) recNo = FindRecByPath(path);
    // No slot for the path: the record is left cleared so callers never see the partly filled
    // share fields.
    if (recNo <= 0) {
        ClearDataListRecord(rec, "");
        return false;
    }
    rec.REC = recNo;
    rec.GASSAN = kGassanNone;
    GetDataListRecord(0, rec, true);
    GetDataListChildRecord(rec, true);
    return true;
}

int TDataSentakuListCtl::DownloadSharedData(TDataSentakuRec& rec, bool quiet) {
    TDataInfomation info;
    info.connectionMode = connectionMode;
    TDataInfomationRec server;
    // ReadDataInfo is tried only when the data file exists, so an empty or unreachable folder is
    // never read.
    const bool isData = HoldsUserDatabase(rec.PASNAME) && info.ReadDataInfo(rec.PASNAME, server);
    // A slot still named as the empty or new area may be fetched with no server data at all, and
    // it skips the record refresh below.
    const bool newArea =
        !isData && (rec.ENTTEXT == EmptyAreaName() || rec.ENTTEXT == NewAreaName());
    if (!isData && !newArea) {
        if (!quiet) ShowStatus("【共有データパス】", rec.PASNAME, nullptr, 0, "", kUnreachable);
        return 0;
    }
    // Starts from the parent's status; the member loop can still raise it.
    bool damaged = isData && server.status == kDataStatusDamaged;
    if (isData) {
        const std::string oldName = rec.ENTTEXT;
        SetFromDataInfo(server, rec);
        // Name order: the server's list name, then the slot's previous name, then the empty-area
        // name.
        rec.ENTTEXT = !server.dataListName.empty() ? server.dataListName
                      : !oldName.empty()           ? oldName
                                                   : EmptyAreaName();
        rec.ListName = rec.ENTTEXT;
        rec.UPDATE_LOCK = server.updateLock;
        rec.GASSAN = server.mergedKind;
        // Stays 0 until the transfer succeeds and sets it.
        rec.KYOYULOCK = 0;
        UpdateDataListRecord(rec, true, true);
        // Old member rows are dropped so the rows rebuilt below match the server's current
        // subfolders.
        DeleteDataListChildRecord(rec, true);
        rec.Children.clear();
        if (IsMergedParent(rec.GASSAN)) {
            int rowNo = 0;
            // Members are numbered from 1 in folder order, skipping folders without a data file,
            // so subfolders A (data), B (none), C (data) become rows 1 and 2.
            for (const std::string& folder : GetSubFolders(rec.PASNAME, false)) {
                if (!HoldsUserDatabase(folder)) continue;
                TDataListRec child;
                child.REC = rec.REC;
                child.ROWNO = ++rowNo;
                child.NETDRIVE = rec.NETDRIVE;
                child.PASNAME = folder;
                child.GASSAN = kGassanChild;
                TDataInfomationRec childInfo;
                info.ReadDataInfo(folder, childInfo);
                SetFromDataInfo(childInfo, child);
                child.UPDATE_LOCK = rec.UPDATE_LOCK;
                child.KYOYULOCK = 0;
                if (childInfo.status == kDataStatusDamaged) damaged = true;
                UpdateDataListRecord(child, true, true);
                rec.Children.push_back(child);
            }
        }
        rec.ChildCount = static_cast<int>(rec.Children.size());
    }
    // Checked only after the rows were written, so a refused fetch still leaves the server's facts
    // in the list.
    if (damaged) {
        if (!quiet)
            ShowStatus("【データフォルダ】", rec.PASNAME, &server, server.operatorCode,
                       server.operatorName, kDamaged);
        return -1;
    }
    const int result = info.GetSharedData(rec.PASNAME, rec.DataFolder, true);
    // The info is read again so the box names whoever holds the share now, not the state read
    // before the copy.
    if (result == -1 && !quiet) {
        TDataInfomationRec now;
        info.ReadDataInfo(rec.PASNAME, now);
        ShowStatus("【データフォルダ】", rec.PASNAME, &now, now.shareOperatorCode,
                   now.shareOperatorName, now.status == kDataStatusDamaged ? kDamaged : kInUse);
    }
    if (result == 0) {
        // Nothing was taken out: the server copy must not stay marked busy.
        info.SetDataStatus(rec.PASNAME, kDataStatusFree);
        return 0;
    }
    // Only a result of 1 marks the slot as taken out; any other non-zero result stores 0.
    rec.KYOYULOCK = result == 1 ? 1 : 0;
    UpdateDataListRecord(rec, true, true);
    if (IsMergedParent(rec.GASSAN)) {
        // Local member folders holding data are removed first so no stale member survives beside
        // the fetched ones.
        for (const std::string& folder : GetSubFolders(rec.DataFolder, false))
            if (HoldsUserDatabase(folder)) ShellDelete(folder, soDelete, false, true);
        for (TDataListRec& child : rec.Children) {
            if (!HoldsUserDatabase(child.PASNAME)) continue;
            // The member's local folder is its server path with the parent's server prefix swapped
            // for the parent's local folder.
            child.DataFolder = Replaced(child.PASNAME, rec.PASNAME, rec.DataFolder);
            // The first member that does not come back as 1 stops the loop; later members keep
            // their rows and stay on the server.
            if (info.GetSharedData(child.PASNAME, child.DataFolder, true) != 1) break;
            child.KYOYULOCK = rec.KYOYULOCK;
            UpdateDataListRecord(child, true, true);
        }
    }
    // The parent's result is returned even when a member stopped the loop.
    return result;
}

int TDataSentakuListCtl::UploadSharedData(TDataSentakuRec& rec, bool quiet) {
    TDataInfomation info;
    info.connectionMode = connectionMode;
    TDataInfomationRec server;
    info.ReadDataInfo(rec.PASNAME, server);
    // Taken out by someone else, or broken there: the server copy is not ours to replace.
    const bool heldByOther = server.shareStatus == kShareStatusTakenOut &&
                             server.shareOperatorCode != AppEnvironment().operatorCode;
    if (heldByOther || server.status == kDataStatusDamaged) {
        if (!quiet)
            ShowStatus("【データフォルダ】", rec.PASNAME, &server, server.shareOperatorCode,
                       server.shareOperatorName,
                       server.status == kDataStatusDamaged ? kDamaged : kInUse);
        return -1;
    }
    // Any result other than 1 is passed back with the record untouched.
    const int result = info.SendSharedData(rec.PASNAME, rec.DataFolder, quiet);
    if (result != 1) return result;
    rec.KYOYULOCK = 0;
    UpdateDataListRecord(rec, true, true);
    // The members this operator took out are replaced by the local ones. A
    // member that was not fetched (another operator holds it, or the fetch
    // stopped before it) has no newer copy here and stays on the server.
    const auto takenOutByMe = [&info](const std::string& folder) {
        TDataInfomationRec r;
        info.ReadDataInfo(folder, r);
        return r.shareStatus == kShareStatusTakenOut &&
               r.shareOperatorCode == AppEnvironment().operatorCode;
    };
    // Each server member taken out by this operator is removed, with a half-second pause after
    // each deletion.
    for (const std::string& folder : GetSubFolders(rec.PASNAME, false)) {
        if (!HoldsUserDatabase(folder) || !takenOutByMe(folder)) continue;
        ShellDelete(folder, soDelete, false, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    if (IsMergedParent(rec.GASSAN)) {
        for (TDataListRec& child : rec.Children) {
            // Still on the server: not taken out by this operator.
            if (!HoldsUserDatabase(child.DataFolder) || HoldsUserDatabase(child.PASNAME)) continue;
            // The first failing member stops the loop, yet the call still returns 1 for the
            // parent.
            if (info.SendSharedData(child.PASNAME, child.DataFolder, quiet) != 1) break;
            child.KYOYULOCK = rec.KYOYULOCK;
            UpdateDataListRecord(child, true, true);
        }
    }
    return 1;
}

}  // namespace rendo
