#include "controls/FileChooser.h"

#include <utility>

namespace rendo {
namespace {
IFileChooser* g_chooser = nullptr;
}  // namespace

IFileChooser* SetFileChooser(IFileChooser* chooser) {
    return std::exchange(g_chooser, chooser);
}

std::optional<std::string> ChooseSaveFile(const FileChooserRequest& request) {
    if (!g_chooser) return std::nullopt;
    return g_chooser->ChooseSaveFile(request);
}

}  // namespace rendo
