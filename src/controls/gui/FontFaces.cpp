#include "controls/gui/FontFaces.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace rendo {

namespace {

// The Japanese faces a Linux desktop may have, the usual package's first.
const QStringList kProportional = {"IPAPGothic", "Noto Sans CJK JP", "VL PGothic", "TakaoPGothic",
                                   "IPAGothic"};
const QStringList kFixed = {"IPAGothic", "Noto Sans Mono CJK JP", "VL Gothic", "TakaoGothic"};

}  // namespace

QString InstalledFamily(const QString& anyName) {
    if (anyName.trimmed().isEmpty()) return {};
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        if (family.compare(anyName, Qt::CaseInsensitive) == 0) return family;
    }
    // Another name of an installed face: the database knows it as an alias
    // and matches it to the face itself.
    if (!QFontDatabase::hasFamily(anyName)) return {};
    QFont font;
    font.setFamilies({anyName});
    const QString matched = QFontInfo(font).family();
    return families.contains(matched, Qt::CaseInsensitive) ? matched : QString();
}

QString FirstInstalledFamily(const QStringList& names) {
    for (const QString& name : names) {
        const QString family = InstalledFamily(name);
        if (!family.isEmpty()) return family;
    }
    return {};
}

QString JapaneseFamily() {
    return FirstInstalledFamily(kProportional);
}

QString JapaneseFixedFamily() {
    return FirstInstalledFamily(kFixed);
}

}  // namespace rendo
