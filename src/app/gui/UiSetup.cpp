#include "app/gui/UiSetup.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "controls/gui/AppStyle.h"
#include "controls/gui/FontFaces.h"
#include "controls/gui/QtUi.h"
#include "datalist/gui/DataSentakuBox.h"
#include "db/SettingsRegistrySysDef.h"
#include "db/gui/TBSDI.h"
#include "text/Sjis.h"

// The resource lives in a static library: its registration must be asked for.
static void InitIconResource() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)registered;
}

namespace rendo {
namespace {

// Every text of the program is Japanese, whatever the desktop's language:
// Qt's own buttons and dialogs are too.
void LoadQtJapanese() {
    static QTranslator* loaded = nullptr;
    if (loaded) return;
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator)) {
        loaded = translator;
        return;
    }
    delete translator;
}

}  // namespace

QIcon AppIcon() {
    InitIconResource();
    QIcon icon;
    // The drawing where Qt can read it, else its pictures.
    icon.addFile(QStringLiteral(":/icons/orvane-rendo-32.png"));
    icon.addFile(QStringLiteral(":/icons/orvane-rendo-128.png"));
    QIcon drawn(QStringLiteral(":/icons/orvane-rendo.svg"));
    if (!drawn.availableSizes().isEmpty() || !drawn.pixmap(32, 32).isNull()) return drawn;
    return icon;
}

void ApplyDesktopLook() {
    const QString face = JapaneseFamily();
    if (!face.isEmpty()) {
        QFont font = QApplication::font();
        font.setFamily(face);
        QApplication::setFont(font);
    }
    LoadQtJapanese();
    InstallAppStyle();
    QApplication::setWindowIcon(AppIcon());
}

std::shared_ptr<QtUi> SetUpUi() {
    ApplyDesktopLook();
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
