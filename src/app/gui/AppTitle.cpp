#include "app/gui/AppTitle.h"

#include <QGuiApplication>
#include <QString>

#include "app/LinkRoad.h"
#include "export/ComDataExport.h"

namespace rendo {

void ShowStartingTitle() {
    QGuiApplication::setApplicationDisplayName(QStringLiteral("連動ﾃﾞｰﾀの作成"));
}

void ShowExporterTitle(TLinkRoad& road) {
    QGuiApplication::setApplicationDisplayName(QString::fromStdString(road.exporter().title));
}

}  // namespace rendo
