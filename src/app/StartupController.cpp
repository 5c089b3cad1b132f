/*
 * Runs the startup and shutdown steps around the wizard window. AcquireInstance comes first, then
 * CreateState or CreateStateFrom, then InitEnvironment. Each step shows its own message and
 * returns false so the caller can end the process. Finish removes the damage check, frees the
 * exporter, reports to a parent program and releases the lock. The destructor calls Finish(2), so
 * a controller dropped without Finish reports failure; finished_ makes every later call do
 * nothing.
 */
#include "app/StartupController.h"

#include "app/AppEnvironmentInit.h"
#include "app/DamageCheck.h"
#include "app/ProductInfoLoader.h"
#include "controls/Message.h"
#include "controls/Utils.h"
#include "db/CompanyInfo.h"
#include "db/DataModule.h"
#include "engine/CodeSystem.h"
#include "env/AppEnvironment.h"
#include "export/UtiwakesyoDataExport.h"
#include "platform/NamedMutex.h"
#include "platform/ParentProgram.h"
#include "platform/Path.h"
#include "text/Sjis.h"
#include "text/TextRoutines.h"

namespace rendo {

StartupController::StartupController(std::string programFilePath)
    : programFilePath_(std::move(programFilePath)) {}

StartupController::~StartupController() {
    // Left without a Finish: the run did not end as it should.
    Finish(2);
}

bool StartupController::AcquireInstance() {
    struct Guard {
        const char* name;
        const char* text;
    };
    // The guards are tested in this order and the first match's message is shown. Only the last
    // name is created by this program.
    static const Guard guards[] = {
        {"WESSOM000", "Calvex財務が起動しています。同時に起動することは出来ません。"},
        {"WESSOM_TOOLS", "Calvex財務ツールが起動しています。同時に起動することは出来ません。"},
        {"ORVANE_RENDO", "アプリケーションは既に起動しています。"},
    };
    for (const auto& g : guards) {
        // This only tests whether the name exists; it takes no lock.
        if (platform::NamedMutexExists(g.name)) {
            ShowMessage(g.text, MsgType::Information, Btn::Ok);
            return false;
        }
    }
    // mutex_ holds the lock until Finish resets it.
    mutex_ = platform::CreateNamedMutex("ORVANE_RENDO");
    if (!mutex_) {
        // Another start took the lock between the test and now.
        ShowMessage("アプリケーションは既に起動しています。", MsgType::Information, Btn::Ok);
        return false;
    }
    return true;
}

namespace {

void ShowWrongArgument() {
    ShowMessage("不正な引数が渡されました。\r\rアプリケーションを強制終了します。", MsgType::Error,
                Btn::Ok);
}

}  // namespace

bool StartupController::CreateState(const std::vector<std::string>& args) {
    TCommandLine cmd;
    if (ParseCommandLine(args, cmd) != CommandLineResult::Ok) {
        ShowWrongArgument();
        return false;
    }
    return CreateStateFrom(cmd);
}

bool StartupController::CreateStateFrom(const TCommandLine& cmd) {
    // cmd_ is cleared first so that a refused command line leaves parentMode off and Finish tells
    // no parent. Failures after the assignment below do reach the parent.
    cmd_ = TCommandLine{};
    // Parent mode needs a link file path.
    if (cmd.parentMode && BlankPath(cmd.linkFilePath)) {
        ShowWrongArgument();
        return false;
    }
    cmd_ = cmd;

    // 0 means the file is missing and a negative value means reading failed. Each stops the start
    // with its own message.
    const int loaded = LoadProductInfo(programFilePath_);
    if (loaded == 0) {
        ShowMessage(
            "アプリケーションの設定ファイル(AppInfo.ini)が見つかりませんでした。\r"
            "アプリケーションを強制終了します。",
            MsgType::Error, Btn::Ok);
        return false;
    }
    if (loaded < 0) {
        ShowMessage(
            "アプリケーションの設定ファイル(AppInfo.ini)を参照できませんでした。\r"
            "アプリケーションを強制終了します。",
            MsgType::Error, Btn::Ok);
        return false;
    }
    // The parent window stays disabled while this program runs; Finish enables it again.
    if (cmd_.parentMode) platform::DisableParentWindow(cmd_.parentWindow);
    // Reading a data set's company information picks the balance engine's
    // code system (general or medical).
    SetCodeSystemSelector(SelectCodeSystem);
    InstallDamageCheck(DM());
    // partnerEdition is 1 only when the OEM value equals one fixed name.
    AppEnvironment().partnerEdition = ProductInfo().oem == "Tavenlix" ? 1 : 0;

    exporter_ = std::make_unique<TUtiwakesyoDataExport>(cmd_.linkKind, cmd_.linkFilePath);
    // An empty target product name is taken as a failed exporter setup.
    if (exporter_->targetProductName.empty()) {
        ShowMessage("起動情報の初期化に失敗しました。アプリケーションを強制終了します。",
                    MsgType::Error, Btn::Ok);
        return false;
    }
    // The installed source product must be at least the required version. The message converts
    // appTitle from Shift_JIS to UTF-8.
    if (!TComDataExport::VersionAtLeast(exporter_->sourceProductVersion,
                                        exporter_->requiredSourceVersion)) {
        ShowMessage("このアプリケーションはインストールされている「" +
                        SjisToUtf8(ProductInfo().appTitle) +
                        "」のバージョンに対応していません。\rバージョン:" +
                        exporter_->requiredSourceVersion +
                        "以降をインストールしてください。\r\rアプリケーションを強制終了します。",
                    MsgType::Error, Btn::Ok);
        return false;
    }
    documentsFolder_ = GetDocumentsFolder();
    return true;
}

bool StartupController::InitEnvironment() {
    std::string message;
    if (InitAppEnvironment(programFilePath_, message)) return true;
    ShowMessage(message, MsgType::Error, Btn::Yes);
    return false;
}

void StartupController::Finish(int exitCode) {
    // A second call, including the destructor's, returns here.
    if (finished_) return;
    finished_ = true;
    // The damage check is removed and the exporter freed before the parent is notified, so the
    // exporter's saving is over before the parent hears the exit code.
    RemoveDamageCheck(DM());
    exporter_.reset();
    if (cmd_.parentMode) {
        platform::BringParentToFront(cmd_.parentWindow);
        platform::EnableParentWindow(cmd_.parentWindow);
        platform::NotifyParent(cmd_.parentWindow, cmd_.message, cmd_.linkKind, exitCode);
    }
    // The lock goes last, so a new start cannot begin while this run is still closing.
    mutex_.reset();
}

}  // namespace rendo
