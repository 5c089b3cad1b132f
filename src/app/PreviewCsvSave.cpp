/*
 * Saves the preview's rows as a CSV file the operator picks. SavePreviewCsv gets a path from the
 * save chooser and passes it to WritePreviewCsv. WritePreviewCsv checks the target through
 * AcceptTarget, using refusal texts for CSV files, then renders the rows with PreviewCsv and
 * replaces the file through platform::ReplaceFile. Cancelled comes only from an empty chooser
 * result, and Failed follows a refused target or a write error.
 */
#include "app/PreviewCsvSave.h"

#include <cstdio>
#include <system_error>

#include "app/LinkRun.h"
#include "app/LinkTarget.h"
#include "controls/FileChooser.h"
#include "controls/FileFailure.h"
#include "controls/Message.h"
#include "export/LinkPreviewTable.h"

namespace rendo {

CsvSave SavePreviewCsv(const std::vector<LinkRow>& rows, const std::string& startFolder) {
    FileChooserRequest request;
    request.title = "CSVﾌｧｲﾙの保存";
    request.startFolder = startFolder;
    request.filter = "CSVﾌｧｲﾙ (*.csv)|*.CSV|すべてのﾌｧｲﾙ(*.*)|*.*";
    request.defaultExtension = "csv";
    const std::optional<std::string> chosen = ChooseSaveFile(request);
    // The chooser gave no path: nothing is written and no message is shown.
    if (!chosen) return CsvSave::Cancelled;
    return WritePreviewCsv(rows, *chosen);
}

CsvSave WritePreviewCsv(const std::vector<LinkRow>& rows, const std::string& path) {
    // The copy is the operator's own, beside the run: a refused place or a
    // failed write is told, and the link file is still written.
    const PageCheckScope aside;
    // These are the texts AcceptTarget shows when it refuses the path. They are static, so they
    // are built once.
    static const TargetRefusals kCsvFile{
        "指定されたCSVファイルはファイルではありません。",
        "財務データのフォルダにはCSVファイルを作成できません。",
        "CSVファイルを作成するフォルダがありません。",
    };
    std::optional<platform::TOpenedTarget> target = AcceptTarget(path, kCsvFile);
    // A refused target ends here with no further message.
    if (!target) return CsvSave::Failed;
    const std::string csv = PreviewCsv(rows);
    try {
        // The writer reports success only when fwrite took every byte of the rendered text.
        platform::ReplaceFile(*target, [&csv](std::FILE* f) {
            return std::fwrite(csv.data(), 1, csv.size(), f) == csv.size();
        });
    } catch (const std::system_error& e) {
        // ReplaceFile reports failure as a system_error. Its code and text are shown together with
        // the chosen path.
        ShowFileFailure("CSVファイルを書き込めませんでした。", path, e.code(), e.what());
        return CsvSave::Failed;
    }
    return CsvSave::Saved;
}

}  // namespace rendo
