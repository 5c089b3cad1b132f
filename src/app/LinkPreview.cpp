/*
 * Builds the last page's preview from the exporter and asks the operator before the link file is
 * written. MakeLinkPreview gets the figures, self-checks them for the code system and the period's
 * slots, and compares them with the existing link file. ConfirmLinkWrite asks about each finding
 * in turn; a No to either question stops the write.
 */
#include "app/LinkPreview.h"

#include "controls/Message.h"
#include "engine/CodeSystem.h"
#include "export/ComDataExport.h"
#include "export/DataExportError.h"
#include "export/LinkFileRead.h"
#include "export/UtiwakesyoDataExport.h"

namespace rendo {

LinkPreview MakeLinkPreview(TComDataExport& exporter) {
    LinkPreview preview;
    const LinkFigures* figures = nullptr;
    try {
        // An export error is shown and an unready preview is returned; a null result also gives an
        // unready preview, but without a message.
        figures = exporter.PrepareFigures();
    } catch (const EDataExportError& e) {
        ShowMessage(e.ShownText(), MsgType::Error, Btn::Ok);
        return preview;
    }
    if (!figures) return preview;
    // Points into the exporter's figures, so it is valid only while the exporter keeps them;
    // LinkRoad resets the preview before dropping them.
    preview.rows = &figures->rows;
    SelfCheckContext context;
    context.medical = IsMedicalCodeSystem();
    context.startSlot = figures->period.StartSlot();
    context.endSlot = figures->period.EndSlot();
    preview.check = CheckLinkFigures(figures->make.balances, context);
    // Without a link file path there is no comparison, and the changes stay default.
    if (!exporter.linkFilePath.empty())
        preview.changes =
            CompareWithPrevious(ReadLinkFile(exporter.linkFilePath), figures->rows,
                                exporter.tradeName, exporter.yearStart, exporter.yearEnd);
    return preview;
}

bool ConfirmLinkWrite(const LinkPreview& preview) {
    // An unready preview asks nothing; the finish then fails on its own.
    if (!preview.ready()) return true;
    if (!preview.check.Clean()) {
        Message m;
        m.form = MessageForm::List;
        m.type = MsgType::Warning;
        m.buttons = Btn::Yes | Btn::No;
        m.text =
            "書き出す金額の検算で問題が見つかりました。\r"
            "このまま中間ファイルを作成しますか？";
        for (const std::string& line : preview.check.Lines()) m.lines.push_back({line, 0, {}});
        if (ShowMessage(m).result != mrYes) return false;
    }
    const PreviousFile previous = preview.changes.previous;
    // Only a file of another company or year is asked about; any other previous-file state is
    // overwritten without a question.
    if (previous == PreviousFile::OtherCompany || previous == PreviousFile::OtherYear) {
        std::string text;
        for (const std::string& line : preview.changes.Lines()) text += line + "\r";
        if (ShowMessage(text + "上書きしてもよろしいですか？\r", MsgType::Confirmation,
                        Btn::Yes | Btn::No) != mrYes)
            return false;
    }
    return true;
}

}  // namespace rendo
