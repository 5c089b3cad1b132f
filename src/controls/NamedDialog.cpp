/*
 * Launches dialogs by name through a registry of factories. The launcher first moves to the
 * windows' thread, refuses a second launch while one runs, builds the dialog, passes it the
 * parameter lines plus a form style line, and runs it with the progress window set aside.
 */
#include "controls/NamedDialog.h"

#include <map>
#include <utility>

#include "controls/BusyWork.h"
#include "controls/Message.h"
#include "controls/Progress.h"

namespace rendo {
namespace {

std::map<std::string, NamedDialogFactory>& Registry() {
    static std::map<std::string, NamedDialogFactory> registry;
    return registry;
}

// Touched only on the windows' thread, since the launcher moves there before testing it.
bool g_busy = false;

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // CR LF counts as one break: "a\r\n\r\nb" gives "a", "", "b". A final empty line is
            // dropped, so "a\n" gives just "a".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

void RegisterNamedDialog(const std::string& name, NamedDialogFactory factory) {
    // emplace leaves an existing entry in place.
    Registry().emplace(name, std::move(factory));
}

void UnregisterNamedDialog(const std::string& name) {
    Registry().erase(name);
}

int NamedDialogLauncher(const std::string& name, bool modal, const std::string& params) {
    // A dialog is a window: made and run on the windows' thread.
    if (OnBusyWorker())
        return OnWindowThreadResult([&] { return NamedDialogLauncher(name, modal, params); });
    // A busy launcher answers -1 before the name is looked up, and shows no message.
    if (name.empty() || g_busy) return -1;
    const auto it = Registry().find(name);
    // A factory that returns null is treated like an unknown name.
    std::unique_ptr<INamedDialog> dialog = it == Registry().end() ? nullptr : it->second();
    if (!dialog) {
        ShowMessage(
            "処理を起動するためのインターフェースが実装されていません。\rライブラリのロードに失"
            "敗した可能性があります。",
            MsgType::Error, Btn::Ok);
        return -1;
    }
    g_busy = true;
    // Clears the busy flag on every way out, exceptions from SetParams or Execute included.
    struct Release {
        ~Release() { g_busy = false; }
    } release;
    std::vector<std::string> lines = SplitLines(params);
    lines.push_back(modal ? "FormStyle=2" : "FormStyle=0");
    dialog->SetParams(lines);
    // The progress window is hidden while the dialog runs and comes back when it returns.
    const ProgressAside aside;
    return dialog->Execute(modal);
}

}  // namespace rendo
