#include "datalist/DataSelection.h"

#include "controls/NamedDialog.h"
#include "env/AppEnvironment.h"

namespace rendo {

std::optional<std::string> OpenDataSelection(const std::string& params) {
    if (NamedDialogLauncher(kSelectionDialogName, true, params) != 1) return std::nullopt;
    // The dialog's choice is dataFolder, as the accounting product's selection gives it.
    return AppEnvironment().dataFolder;
}

}  // namespace rendo
