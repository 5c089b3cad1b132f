/*
 * Moves the data-server settings between the environment record and the dialog's form, checks the
 * form and writes it back. DataServerFormFromEnv splits the system folder into a prefix and the
 * product's server folder. ApplyDataServerForm joins the two again, keeping the prefix's case, and
 * normalizes the case of the host name, user and password. AcceptDataServerForm keeps the required
 * order: check, show the first refusal if there is one, apply to the global environment, then
 * save.
 */
#include "app/DataServerSettings.h"

#include <algorithm>

#include "app/AppIniCreate.h"
#include "controls/Message.h"
#include "env/ProductInfo.h"
#include "platform/Path.h"

namespace rendo {

namespace {

// Strips leading and trailing bytes at or below a space, which covers control characters. Bytes of
// multibyte UTF-8 characters are all 0x80 or above, so a full-width space stays.
std::string Trim(const std::string& text) {
    const auto blank = [](unsigned char c) { return c <= ' '; };
    auto begin = std::find_if_not(text.begin(), text.end(), blank);
    // The reverse search stops at begin, so an all-blank text gives an empty result; for "  ab "
    // it keeps "ab".
    auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), blank);
    return std::string(begin, end.base());
}

bool EndsWithFolded(const std::string& text, const std::string& tail) {
    // Guards the substr below, which would throw if the tail were longer than the text.
    if (tail.size() > text.size()) return false;
    return LowerAscii(text.substr(text.size() - tail.size())) == LowerAscii(tail);
}

// Removes every trailing '/' or '\', so "x//" becomes "x" and "/" becomes empty.
std::string WithoutTrailingSeparators(std::string path) {
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

}  // namespace

std::string ServerDataFolder() {
    return NativePath(ProductInfo().serverDir);
}

TDataServerForm DataServerFormFromEnv(const AppEnvironmentRec& env) {
    TDataServerForm form;
    form.computerName = env.hostName;
    // Trailing separators go first, so a folder that ends in a separator still matches the server
    // folder at its end.
    const std::string folder = WithoutTrailingSeparators(env.systemFolder);
    const std::string serverFolder = ServerDataFolder();
    // An empty server folder would match at the end of every folder, so it is skipped. For
    // example, folder "/data/SRV" and server folder "/srv" match without case and give the prefix
    // "/data".
    if (!serverFolder.empty() && EndsWithFolded(folder, serverFolder)) {
        form.placePrefix = folder.substr(0, folder.size() - serverFolder.size());
    }
    form.user = env.dbUser;
    form.password = env.dbPassword;
    return form;
}

DataServerRefusal CheckDataServerForm(const TDataServerForm& form, ConnectionMode connectionMode) {
    // The checks run in field order, so only the first missing field is reported; blanks alone
    // count as missing.
    if (connectionMode != ConnectionMode::StandAlone && Trim(form.computerName).empty()) {
        return DataServerRefusal::NoComputerName;
    }
    if (Trim(form.user).empty()) return DataServerRefusal::NoUser;
    if (Trim(form.password).empty()) return DataServerRefusal::NoPassword;
    return DataServerRefusal::None;
}

std::string DataServerRefusalText(DataServerRefusal refusal) {
    switch (refusal) {
        case DataServerRefusal::NoComputerName:
            return "コンピュータ名が指定されていません。\r入力してください。";
        case DataServerRefusal::NoUser:
            return "データベースのユーザーが指定されていません。\r入力してください。";
        case DataServerRefusal::NoPassword:
            return "データベースのパスワードが指定されていません。\r入力してください。";
        case DataServerRefusal::None:
            break;
    }
    // None and any other unmatched value give an empty text.
    return {};
}

void ApplyDataServerForm(const TDataServerForm& form, AppEnvironmentRec& env) {
    // The mode comes from the environment and not from the form; in stand-alone mode the typed
    // computer name is dropped.
    env.hostName = env.connectionMode == ConnectionMode::StandAlone
                       ? std::string()
                       : LowerAscii(Trim(form.computerName));
    // A folder's case is kept: the server's files are found by it.
    env.systemFolder = WithoutTrailingSeparators(Trim(form.placePrefix)) + ServerDataFolder();
    // The user and password are stored untrimmed; the check trims them only to test for emptiness.
    env.dbUser = UpperAscii(form.user);
    env.dbPassword = LowerAscii(form.password);
    // Both flags are cleared on every apply, whatever they held before.
    env.goGlobal = false;
    env.groupMode = false;
}

bool AcceptDataServerForm(const TDataServerForm& form) {
    AppEnvironmentRec& env = AppEnvironment();
    const DataServerRefusal refusal = CheckDataServerForm(form, env.connectionMode);
    if (refusal != DataServerRefusal::None) {
        ShowMessage(DataServerRefusalText(refusal), MsgType::Error, Btn::Yes);
        return false;
    }
    ApplyDataServerForm(form, env);
    // Settings are saved only after a form that passed the check has been applied.
    SaveServerSettings();
    return true;
}

}  // namespace rendo
