// The save-file dialog in Qt. The one place that opens a QFileDialog.
#pragma once

#include <QStringList>

#include "controls/FileChooser.h"

namespace rendo {

class QtFileChooser : public IFileChooser {
public:
    std::optional<std::string> ChooseSaveFile(const FileChooserRequest& request) override;
};

// The dialog's name filters for "label|pattern|…": each label keeps its own
// text and carries its patterns in either case, as the books' names come
// from a system that ignores case.
QStringList QtNameFilters(const std::string& filter);

}  // namespace rendo
