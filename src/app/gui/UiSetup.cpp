#include "app/gui/UiSetup.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include "controls/gui/QtUi.h"
#include "datalist/gui/DataSentakuBox.h"
#include "db/SettingsRegistrySysDef.h"
#include "db/gui/TBSDI.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

// The Japanese faces a Linux desktop may have, the proportional one first.
const char* const kJapaneseFaces[] = {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP", "VL PGothic",
                                      "TakaoPGothic"};

}  // namespace

std::shared_ptr<QtUi> SetUpUi() {
    const QStringList installed = QFontDatabase::families();
    for (const char* face : kJapaneseFaces) {
        if (!installed.contains(QString::fromUtf8(face), Qt::CaseInsensitive)) continue;
        QFont font = QApplication::font();
        font.setFamily(QString::fromUtf8(face));
        QApplication::setFont(font);
        break;
    }
    SetFontInstalledCheck([](const std::string& sjisName) {
        return TBSDI::FontInstalled(QString::fromStdString(SjisToUtf8(sjisName)));
    });
    RegisterDataSentakuBox();
    return InstallQtUi();
}

void ApplyOperatorFont() {
    if (SysSettings().hasDialogFont) QApplication::setFont(TBSDI::DialogFont());
}

}  // namespace rendo
