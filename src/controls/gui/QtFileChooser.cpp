/*
 * Converts the core's file filter text into Qt name filters and runs Qt's own save dialog,
 * returning the chosen path or nothing.
 */
#include "controls/gui/QtFileChooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include "controls/gui/DialogOwner.h"

namespace rendo {

QStringList QtNameFilters(const std::string& filter) {
    QStringList out;
    // Example: the pattern "*.Csv" yields "*.Csv *.csv *.CSV". Variants already listed are
    // dropped, so "*.csv" yields only "*.csv *.CSV".
    for (const auto& entry : SplitFileFilter(filter)) {
        QStringList patterns;
        for (const auto& p : entry.patterns) {
            const QString pattern = QString::fromStdString(p);
            for (const QString& variant : {pattern, pattern.toLower(), pattern.toUpper()})
                if (!patterns.contains(variant)) patterns << variant;
        }
        // The dialog reads the patterns from the last parentheses and hides
        // them (HideNameFilterDetails), so the label shows as written.
        out << QString::fromStdString(entry.label) + QStringLiteral(" (") +
                   patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

std::optional<std::string> QtFileChooser::ChooseSaveFile(const FileChooserRequest& request) {
    // The dialog is parented to DialogOwner() and opens at request.startFolder.
    QFileDialog dialog(DialogOwner(), QString::fromStdString(request.title),
                       QString::fromStdString(request.startFolder));
    dialog.setObjectName(QStringLiteral("saveFileDialog"));
    // Qt's own dialog: the same on every desktop, and its labels are ours.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                      QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = QtNameFilters(request.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    // Qt appends this suffix to a name typed without one.
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    const QString preset = QString::fromStdString(request.preset);
    // A preset that is not an existing file is ignored. Otherwise the dialog opens in the preset's
    // folder with its name filled in.
    if (!preset.isEmpty() && QFileInfo(preset).isFile()) {
        dialog.setDirectory(QFileInfo(preset).absolutePath());
        dialog.selectFile(QFileInfo(preset).fileName());
    }
    // Cancel, or an accept with no file selected, returns nullopt. Otherwise only the first
    // selected path is returned.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.first().toStdString();
}

}  // namespace rendo
