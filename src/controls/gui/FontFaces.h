// Finding installed font faces by name. A face has several names (fontconfig
// keeps an English and a localised one, such as "IPAPGothic" and
// "IPA Pゴシック"), and Qt lists each face under the one of the current
// language only; every lookup of a face goes through here.
#pragma once

#include <QString>
#include <QStringList>

namespace rendo {

// The family under which this machine lists the face known by any of its
// names; empty when no installed face bears the name.
QString InstalledFamily(const QString& anyName);

// The first of the faces that is installed, as InstalledFamily gives it.
QString FirstInstalledFamily(const QStringList& names);

// The Japanese faces this system draws in when the operator's is missing:
// the proportional one for every text, the fixed-pitch one where columns
// line up. Empty when none is installed.
QString JapaneseFamily();
QString JapaneseFixedFamily();

}  // namespace rendo
