#include "app/gui/UiSetup.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include "controls/gui/QtUi.h"
#include "datalist/gui/DataSentakuBox.h"
#include "db/SettingsRegistrySysDef.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

// The Japanese faces a Linux desktop may have, the proportional one first.
const char* const kJapaneseFaces[] = {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP", "VL PGothic",
                                      "TakaoPGothic"};

bool Installed(const QString& family) {
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

}  // namespace

std::shared_ptr<QtUi> SetUpUi() {
    for (const char* face : kJapaneseFaces) {
        if (!Installed(QString::fromUtf8(face))) continue;
        QFont font = QApplication::font();
        font.setFamily(QString::fromUtf8(face));
        QApplication::setFont(font);
        break;
    }
    SetFontInstalledCheck([](const std::string& sjisName) {
        return Installed(QString::fromStdString(SjisToUtf8(sjisName)));
    });
    RegisterDataSentakuBox();
    return InstallQtUi();
}

void ApplyOperatorFont() {
    const TSysSettings& s = SysSettings();
    if (!s.hasDialogFont) return;
    QFont font = QApplication::font();
    font.setFamily(QString::fromStdString(SjisToUtf8(s.dialogFont.name)));
    if (s.dialogFont.size > 0) font.setPointSize(s.dialogFont.size);
    QApplication::setFont(font);
}

}  // namespace rendo
