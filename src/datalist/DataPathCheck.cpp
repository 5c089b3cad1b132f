/*
 * Decides whether a data folder may be opened. DataFileExists looks for the product's user
 * database file, and CheckDataUsage combines that with the state read from the folder's data
 * information. When asked to report, CheckDataUsage explains a refusal by a message or by the
 * status box built in ShowDataStatusBox. CheckDataPath is the full gate: blank path, connection
 * mode, leftovers of an interrupted rebuild, then CheckDataUsage, mapped onto a PathCheck.
 */
#include "datalist/DataPathCheck.h"

#include <filesystem>

#include "controls/Message.h"
#include "datalist/RebuildLeftovers.h"
#include "db/DataInfomation.h"
#include "db/DataInfomationFile.h"
#include "db/DataModule.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "platform/Path.h"
#include "text/Sjis.h"
#include "text/TextRoutines.h"

namespace rendo {
namespace {

// Stand-alone looks on disk, and the error_code turns a file-system error into false; other modes
// ask the data module for the file.
bool DataFileExists(const std::string& path) {
    const auto& env = AppEnvironment();
    const std::string file = JoinPath(path, ProductInfo().dataFile);
    if (env.connectionMode == ConnectionMode::StandAlone) {
        std::error_code ec;
        return std::filesystem::is_regular_file(file, ec);
    }
    return DM().FileExistsAt(file, env.connectionMode);
}

// State 1 passes in every mode; state 2 passes only in client/server mode.
bool Accepted(int status) {
    return status == 1 ||
           (AppEnvironment().connectionMode == ConnectionMode::ClientServer && status == 2);
}

const char* kNoData = "このフォルダには財務データがありません。\r";

// A function-local static, so SetInUseHint can replace the default before any status box appends
// it.
std::string& InUseHint() {
    static std::string hint =
        "前回、異常終了した場合は情報ボタンを押してデータの状態をクリアして下さい。";
    return hint;
}

}  // namespace

void ShowDataStatusBox(const std::string& caption, const std::string& path,
                       const TDataInfomationRec& holder, const std::string& text,
                       bool centreOnScreen) {
    Message box;
    box.form = MessageForm::List;
    box.buttons = Btn::Ok;
    box.caption = caption;
    box.centreOnScreen = centreOnScreen;
    box.textColour = 255;
    box.text = text;
    // A code of zero or less leaves the operator line blank, as an empty name leaves the name line
    // blank.
    const int code = PlainOperatorCode(holder.operatorCode);
    for (const std::string& line :
         {std::string("【データフォルダ】"), "　" + path, std::string(),
          std::string("【オペレータ】"), code > 0 ? "　" + std::to_string(code) : std::string(),
          std::string(), std::string("【オペレータ名】"),
          holder.operatorName.empty() ? std::string() : "　" + SjisToUtf8(holder.operatorName)})
        box.lines.push_back(MessageLine{line, 0, {}});
    ShowMessage(box);
}

void SetInUseHint(std::string text) {
    InUseHint() = std::move(text);
}

std::string StatusText(int status) {
    static const char* const texts[] = {"－",     "－",         "使用中",   "データロック中",
                                        "保存中", "復元中",     "コピー中", "貼り付け中",
                                        "削除中", "新規作成中", "破損"};
    // States 0 to 10 index the table: 3 gives データロック中, while -1 or 11 give 状態不明.
    if (status >= 0 && status <= 10) return texts[status];
    return "状態不明";
}

int CheckDataUsage(const std::string& path, bool report) {
    if (!DataFileExists(path)) {
        // Without report, a missing database file gives 1 rather than 0.
        if (!report) return 1;
        ShowMessage(kNoData, MsgType::Warning, Btn::Ok);
        return 0;
    }
    TDataInfomation info;
    info.connectionMode = AppEnvironment().connectionMode;
    TDataInfomationRec rec;
    info.ReadDataInfo(path, rec);
    const int status = rec.status;
    // Only stand-alone mode names the unreadable information file; in client/server mode a 0
    // returns silently below.
    if (status == 0 && report && AppEnvironment().connectionMode == ConnectionMode::StandAlone) {
        // Otherwise the refusal would come without a reason.
        ShowMessage("データの情報ファイルを読み込めませんでした。\r" + DataInfoFilePath(path),
                    MsgType::Warning, Btn::Ok);
        return status;
    }
    if (status == 0 || status == 10 || Accepted(status)) return status;
    if (report) {
        std::string text = "このデータは、" + StatusText(status) + "のため処理が行えません。";
        // Only the in-use state gets the hint about clearing a state left by an abnormal end.
        if (status == 2) text += "\r" + InUseHint();
        ShowDataStatusBox("選択データの状態", path, rec, text);
    }
    return status;
}

PathCheck CheckDataPath(const std::string& path) {
    if (TrimWide(path).empty()) return PathCheck::Blank;
    const ConnectionMode mode = AppEnvironment().connectionMode;
    if (mode != ConnectionMode::StandAlone && mode != ConnectionMode::ClientServer) {
        ShowMessage("製品タイプ不整合のためデータを起動できませんでした。\r", MsgType::Error,
                    Btn::Ok);
        return PathCheck::Refused;
    }
    // An interrupted rebuild is settled before anything of the data set is read.
    if (CheckRebuildLeftovers(path) == LeftoverCheck::Refused) return PathCheck::Refused;
    // Called with report, so each Refused below has already been explained to the operator.
    const int status = CheckDataUsage(path, true);
    if (status == 0) return PathCheck::Refused;
    if (status == 10) return PathCheck::Damaged;
    if (!Accepted(status)) return PathCheck::Refused;
    if (mode == ConnectionMode::StandAlone)
        return DataFileExists(path) ? PathCheck::Usable : PathCheck::Gone;
    return PathCheck::Usable;
}

}  // namespace rendo
