// Dialogs opened by a registered name: a dialog registers a factory under its
// name; the launcher creates it, hands it the parameter lines and runs it.
// The core opens the data selection this way without knowing its window.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rendo {

class INamedDialog {
public:
    virtual ~INamedDialog() = default;
    virtual void SetParams(const std::vector<std::string>& lines) = 0;
    virtual int Execute(bool modal) = 0;
};

using NamedDialogFactory = std::function<std::unique_ptr<INamedDialog>()>;

// A name registered again keeps its first factory.
void RegisterNamedDialog(const std::string& name, NamedDialogFactory factory);
void UnregisterNamedDialog(const std::string& name);

// -1 for an empty or unknown name, or while another launch runs; otherwise
// the dialog's result. The parameter text is split into lines at CR/LF and
// "FormStyle=2" (modal) or "FormStyle=0" is appended.
int NamedDialogLauncher(const std::string& name, bool modal, const std::string& params);

}  // namespace rendo
