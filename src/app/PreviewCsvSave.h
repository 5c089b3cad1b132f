// "CSV保存" of the preview: the operator names a file and the preview's rows
// are written to it as CSV. The file is kept away from the books as a link
// file is, and written whole or not at all.
#pragma once

#include <string>
#include <vector>

#include "export/LinkRows.h"

namespace rendo {

enum class CsvSave { Saved, Cancelled, Failed };

// Asks for the file through the chooser (starting in startFolder), then
// writes. A refusal or a failed write was shown.
CsvSave SavePreviewCsv(const std::vector<LinkRow>& rows, const std::string& startFolder);

// The write alone, to a path already chosen.
CsvSave WritePreviewCsv(const std::vector<LinkRow>& rows, const std::string& path);

}  // namespace rendo
