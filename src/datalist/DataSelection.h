// The data selection as the wizard's road opens it: the dialog registered
// under its name, with the parameter text; it answers with the chosen folder.
#pragma once

#include <optional>
#include <string>

namespace rendo {

// The name the data selection is registered under.
inline constexpr const char* kSelectionDialogName = "SzDataSenkaku";

// Runs the registered selection modally: the folder of the chosen data set,
// or none when nothing was chosen.
std::optional<std::string> OpenDataSelection(const std::string& params);

}  // namespace rendo
