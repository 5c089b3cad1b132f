#include "app/LinkTarget.h"

#include "app/AppIniCreate.h"
#include "controls/Message.h"
#include "datalist/DataListFolders.h"
#include "env/AppEnvironment.h"
#include "platform/FileTarget.h"
#include "platform/Path.h"
#include "text/TextRoutines.h"

namespace rendo {
namespace {

// The folder as the file system sees it: links resolved where it exists.
std::string RealFolder(const std::string& folder) {
    const platform::TFileTarget t = platform::ResolveFileTarget(ExcludeDelimiter(folder));
    if (!t.realPath.empty()) return t.realPath;
    return ExcludeDelimiter(folder);
}

bool Inside(const std::string& path, const std::string& folder) {
    const std::string p = LowerAscii(path);
    const std::string f = LowerAscii(ExcludeDelimiter(folder));
    if (f.empty()) return false;
    if (p == f) return true;
    const std::string prefix = f.back() == kPathDelim ? f : f + kPathDelim;
    return p.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

TLinkTarget CheckLinkTarget(const std::string& path, const std::vector<std::string>& booksFolders) {
    TLinkTarget out;
    const platform::TFileTarget t = platform::ResolveFileTarget(path);
    out.realPath = t.realPath;
    switch (t.kind) {
        case platform::TargetKind::New:
        case platform::TargetKind::Regular:
            break;
        case platform::TargetKind::Other:
            out.check = LinkTargetCheck::NotAFile;
            return out;
        case platform::TargetKind::NoFolder:
        case platform::TargetKind::Loop:
            out.check = LinkTargetCheck::NoFolder;
            return out;
    }
    for (const std::string& folder : booksFolders) {
        if (TrimWide(folder).empty()) continue;
        const std::string native = NativePath(folder);
        if (Inside(t.realPath, native) || Inside(t.realPath, RealFolder(native))) {
            out.check = LinkTargetCheck::InsideBooks;
            return out;
        }
    }
    out.check = LinkTargetCheck::Ok;
    return out;
}

std::vector<std::string> BooksFolders() {
    const auto& env = AppEnvironment();
    std::vector<std::string> folders{env.dataRootFolder, env.systemFolder, env.dataFolder};
    for (std::string& f : AllDataListFolders()) folders.push_back(std::move(f));
    return folders;
}

bool AcceptLinkTarget(const std::string& path) {
    const TLinkTarget t = CheckLinkTarget(path, BooksFolders());
    const std::string& shown = path;
    switch (t.check) {
        case LinkTargetCheck::Ok:
            return true;
        case LinkTargetCheck::NotAFile:
            ShowMessage(
                "指定された中間ファイルはファイルではありません。\r別の名前を指定して下さい。\r" +
                    shown,
                MsgType::Error, Btn::Ok);
            break;
        case LinkTargetCheck::InsideBooks:
            ShowMessage(
                "財務データのフォルダには中間ファイルを作成できません。\r別の場所を指定して下さい。"
                "\r" +
                    shown,
                MsgType::Error, Btn::Ok);
            break;
        case LinkTargetCheck::NoFolder:
            ShowMessage("中間ファイルを作成するフォルダがありません。\r" + shown, MsgType::Error,
                        Btn::Ok);
            break;
    }
    return false;
}

}  // namespace rendo
