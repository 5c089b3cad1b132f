/*
 * Decides whether a path may receive a link file. CheckLinkTarget opens the target once and
 * refuses special files and missing folders by the opened kind. InsideBooks then compares the
 * opened folder, and every folder above it, with the books' folders, files and data set file
 * names. AcceptTarget runs the check against BooksPlacesOfRun, shows the matching refusal with the
 * path, and hands back the opened target only when the check is Ok.
 */
#include "app/LinkTarget.h"

#include "app/AppIniCreate.h"
#include "controls/Message.h"
#include "datalist/DataListFolders.h"
#include "datalist/SharedAreas.h"
#include "env/AppEnvironment.h"
#include "env/ProductInfo.h"
#include "platform/Path.h"
#include "platform/Registry.h"
#include "text/TextRoutines.h"

namespace rendo {
namespace {

// True when path is folder itself or lies below it, with ASCII case folded. The delimiter ends the
// prefix so that C:\Books2 is not taken as inside C:\Books. An empty folder matches nothing.
bool Inside(const std::string& path, const std::string& folder) {
    const std::string p = LowerAscii(path);
    const std::string f = LowerAscii(ExcludeDelimiter(folder));
    if (f.empty()) return false;
    if (p == f) return true;
    const std::string prefix = f.back() == kPathDelim ? f : f + kPathDelim;
    return p.compare(0, prefix.size(), prefix) == 0;
}

bool InsideBooks(const platform::TOpenedTarget& t, const BooksPlaces& places) {
    // folders keeps the identities of listed folders that exist now; names keeps every listed
    // folder, existing or not, for the name comparison at the end.
    std::vector<platform::FileId> folders;
    std::vector<std::string> names;
    for (const std::string& folder : places.folders) {
        if (TrimWide(folder).empty()) continue;
        const std::string native = NativePath(folder);
        if (const auto id = platform::IdOf(native)) folders.push_back(*id);
        names.push_back(native);
    }
    for (const std::string& file : places.files) {
        if (TrimWide(file).empty()) continue;
        const std::string native = NativePath(file);
        // A listed file is matched by identity only when the target already exists.
        if (t.fileId() && platform::IdOf(native) == t.fileId()) return true;
        // Not there yet: its name in its folder is kept free all the same.
        if (platform::IdOf(ExtractFolder(native)) == t.folderId() &&
            ExtractFileName(native) == t.name())
            return true;
    }
    // Walks from the target's folder upwards. A folder counts when it is a listed folder or holds
    // any data set file name, so a data set's folder is refused wherever it lies.
    const bool up = platform::AnyFolderUp(t.folder(), [&](auto fd, const platform::FileId& id) {
        for (const platform::FileId& f : folders)
            if (f == id) return true;
        for (const std::string& name : places.dataSetFiles)
            if (platform::HoldsEntry(fd, name)) return true;
        return false;
    });
    if (up) return true;
    // A folder of a list may be stored in another case than it is named.
    for (const std::string& name : names)
        if (Inside(t.realPath(), name)) return true;
    return false;
}

}  // namespace

std::vector<std::string> DataSetFileNames() {
    const std::string& file = ProductInfo().dataFile;
    std::string stem = file;
    // The information file shares the database's stem: books.fdb gives books.ini, and books (no
    // dot) also gives books.ini.
    if (const std::size_t dot = stem.rfind('.'); dot != std::string::npos) stem.erase(dot);
    return {file, stem + ".ini"};
}

LinkTarget CheckLinkTarget(const std::string& path, const BooksPlaces& places) {
    LinkTarget out;
    out.target = platform::OpenFileTarget(path);
    out.realPath = out.target.realPath();
    // Only a new name or an existing regular file goes on to the books check; every other kind
    // returns at once with its refusal.
    switch (out.target.kind()) {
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
    out.check =
        InsideBooks(out.target, places) ? LinkTargetCheck::InsideBooks : LinkTargetCheck::Ok;
    return out;
}

LinkTarget CheckLinkTarget(const std::string& path, const std::vector<std::string>& booksFolders) {
    return CheckLinkTarget(path, BooksPlaces{booksFolders, {}, DataSetFileNames()});
}

BooksPlaces BooksPlacesOfRun() {
    const auto& env = AppEnvironment();
    BooksPlaces places;
    // Folders are listed even when unset; InsideBooks skips blank entries.
    places.folders = {env.dataRootFolder, env.systemFolder, env.dataFolder};
    for (std::string& f : AllDataListFolders()) places.folders.push_back(std::move(f));
    for (TSharedDrive& d : FindSharedDrives()) places.folders.push_back(std::move(d.drivePath));
    places.files = {platform::RegistryFilePath(), env.settingsFilePath};
    places.dataSetFiles = DataSetFileNames();
    return places;
}

namespace {

const std::string& RefusalText(LinkTargetCheck check, const TargetRefusals& refusals) {
    switch (check) {
        case LinkTargetCheck::NotAFile:
            return refusals.notAFile;
        case LinkTargetCheck::InsideBooks:
            return refusals.insideBooks;
        case LinkTargetCheck::Ok:
        case LinkTargetCheck::NoFolder:
            break;
    }
    // AcceptTarget returns before asking for a text when the check is Ok, so Ok shares the folder
    // text.
    return refusals.noFolder;
}

}  // namespace

std::optional<platform::TOpenedTarget> AcceptTarget(const std::string& path,
                                                    const TargetRefusals& refusals) {
    LinkTarget t = CheckLinkTarget(path, BooksPlacesOfRun());
    if (t.check == LinkTargetCheck::Ok) return std::move(t.target);
    // The refusal and the path go on separate lines, and the opened target is dropped.
    ShowMessage(RefusalText(t.check, refusals) + "\r" + path, MsgType::Error, Btn::Ok);
    return std::nullopt;
}

std::optional<platform::TOpenedTarget> AcceptLinkTarget(const std::string& path) {
    static const TargetRefusals kLinkFile{
        "指定された中間ファイルはファイルではありません。\r別の名前を指定して下さい。",
        "財務データのフォルダには中間ファイルを作成できません。\r別の場所を指定して下さい。",
        "中間ファイルを作成するフォルダがありません。",
    };
    return AcceptTarget(path, kLinkFile);
}

}  // namespace rendo
