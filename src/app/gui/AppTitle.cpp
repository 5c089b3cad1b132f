/*
 * Keeps one title string at file level, set to a fixed starting text or the exporter's title, and
 * copies it to a window's icon text when it is not empty.
 */
#include "app/gui/AppTitle.h"

#include <QString>
#include <QWidget>
#include <string>

#include "app/LinkRoad.h"
#include "export/ComDataExport.h"

namespace rendo {
namespace {
std::string g_title;
}  // namespace

void ShowStartingTitle() {
    g_title = "連動ﾃﾞｰﾀの作成";
}

void ShowExporterTitle(TLinkRoad& road) {
    g_title = road.exporter().title;
}

void ApplyApplicationTitle(QWidget* window) {
    if (window && !g_title.empty()) window->setWindowIconText(QString::fromStdString(g_title));
}

}  // namespace rendo
