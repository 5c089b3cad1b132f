#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "controls/FileOps.h"
#include "controls/Message.h"
#include "controls/Utils.h"
#include "db/DataInfomation.h"
#include "db/DataInfomationInternal.h"
#include "env/ProductInfo.h"
#include "platform/Path.h"
#include "text/TextRoutines.h"

namespace rendo {

using namespace datainfo;

namespace {

constexpr const char* kServerDamaged =
    "共有サーバー上のデータが破損しているため、共有データの取得を中止します。\r"
    "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。";
constexpr const char* kServerUnreachable =
    "共有サーバーが起動していない、接続が切断されている \rまたは "
    "共有サーバー上のデータ領域が削除された可能性があります。\r処理を中止します。";
constexpr const char* kServerAreaMissing =
    "共有サーバー上のデータ領域が削除された可能性があります。\r"
    "現在の領域設定情報でデータ領域を作成します。";

// Every file of the data set: the database, its information file and
// whatever else the product keeps under the same name.
std::string DataSetFiles(const std::string& folder) {
    std::string name = ProductInfo().dataFile;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return JoinPath(folder, name + ".*");
}

bool CopyDataSet(const std::string& from, const std::string& to) {
    return ShellCopy(DataSetFiles(from), to, soCopy);
}

}  // namespace

int TDataInfomation::GetSharedData(const std::string& serverFolder, const std::string& localFolder,
                                   bool quiet) {
    if (!EnsureFolder(localFolder)) {
        if (!quiet) {
            char text[1024];
            std::snprintf(text, sizeof text, "\"%s\"の作成に失敗しました。", localFolder.c_str());
            ShowMessage(text, MsgType::Warning, Btn::Ok);
        }
        return 0;
    }
    TDataInfomationRec server;
    ReadDataInfo(serverFolder, server);
    if (server.status == kDataStatusDamaged) {
        if (!quiet) ShowMessage(kServerDamaged, MsgType::Error, Btn::Ok);
        return -1;
    }
    const bool reachable = DirectoryExists(serverFolder);
    if (server.shareStatus == kShareStatusTakenOut) {
        // Someone else has it: a copy to look at, but no take-out.
        if (reachable)
            CopyDataSet(serverFolder, localFolder);
        else if (!quiet)
            ShowMessage(kServerUnreachable, MsgType::Error, Btn::Ok);
        return -1;
    }
    if (!reachable) {
        if (!quiet) ShowMessage(kServerUnreachable, MsgType::Error, Btn::Ok);
        return 0;
    }
    SetDataStatus(serverFolder, kDataStatusCopying);
    const bool copied = CopyDataSet(serverFolder, localFolder);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (!copied) {
        // Nothing was taken out: the server copy stays free and at home.
        SetDataStatus(serverFolder, kDataStatusFree);
        return 0;
    }
    SetDataStatus(localFolder, kDataStatusFree);
    SetDataStatus(serverFolder, kDataStatusFree);
    SetShareStatus(localFolder, kShareStatusTakenOut);
    MarkShared(serverFolder, kShareStatusTakenOut);
    return 1;
}

int TDataInfomation::SendSharedData(const std::string& serverFolder, const std::string& localFolder,
                                    bool quiet) {
    if (TrimWide(serverFolder).empty() || TrimWide(localFolder).empty()) return 0;
    MarkShared(serverFolder, kShareStatusHome);
    SetShareStatus(localFolder, kShareStatusHome);
    if (!SetDataStatus(serverFolder, kDataStatusCopying) && !quiet)
        ShowMessage(kServerAreaMissing, MsgType::Information, Btn::Ok);
    const bool copied = CopyDataSet(localFolder, serverFolder);
    SetDataStatus(serverFolder, kDataStatusFree);
    SetDataStatus(localFolder, kDataStatusFree);
    if (!copied) {
        // The server does not hold this work: keep the copy marked as taken
        // out so that nobody takes the older server copy in the meantime.
        SetShareStatus(localFolder, kShareStatusTakenOut);
        SetShareStatus(serverFolder, kShareStatusTakenOut);
        return 0;
    }
    return 1;
}

}  // namespace rendo
