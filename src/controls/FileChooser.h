// The save-file dialog as the core sees it. The Qt program installs a
// chooser; tests install one that answers from a queue.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rendo {

struct FileChooserRequest {
    std::string title;        // UTF-8
    std::string startFolder;  // where the dialog opens
    // Pairs of "label|pattern" joined by "|", as "中間ﾌｧｲﾙ (*.xml)|*.XML|…".
    std::string filter;
    std::string defaultExtension;  // without the dot
    std::string preset;            // a path to preselect, or empty
};

class IFileChooser {
public:
    virtual ~IFileChooser() = default;
    // The chosen path, or nothing when the operator cancelled.
    virtual std::optional<std::string> ChooseSaveFile(const FileChooserRequest& request) = 0;
};

// One choice of a filter: its label and its patterns ("*.XML").
struct FileFilterEntry {
    std::string label;
    std::vector<std::string> patterns;
};
// Splits "label|pattern|label|pattern"; a pattern may hold several joined by
// ";". A label without a pattern is dropped.
std::vector<FileFilterEntry> SplitFileFilter(const std::string& filter);

// Installs a chooser and returns the previous one. Without one, nothing is
// ever chosen.
IFileChooser* SetFileChooser(IFileChooser* chooser);
std::optional<std::string> ChooseSaveFile(const FileChooserRequest& request);

}  // namespace rendo
