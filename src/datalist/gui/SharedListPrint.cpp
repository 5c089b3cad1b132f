/*
 * Lays the shared-data table out on printer pages. Each column gets a share of the page width in
 * proportion to a fixed weight. Every page starts with a title and the table's first row as a
 * header, and the remaining rows follow one per line. PreviewSharedList wraps the same drawing in
 * a modal print preview.
 */
#include "datalist/gui/SharedListPrint.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "controls/gui/FontFaces.h"

namespace rendo {

namespace {

// Relative widths of the columns, as in the grid.
constexpr int kWidths[kServerColumnCount] = {40, 70, 248, 80, 180, 200, 90, 50};

}  // namespace

// Nothing is drawn when the painter cannot start on the printer or the table is empty; a table
// holding only its header row still gives one page with the title and header.
void PrintSharedList(QPrinter& printer, const std::vector<ServerCells>& table) {
    QPainter painter(&printer);
    if (!painter.isActive() || table.empty()) return;
    const QRect page = painter.viewport();
    QFont font(JapaneseFixedFamily());
    font.setPointSize(8);
    painter.setFont(font);
    const QFontMetrics metrics(painter.fontMetrics());
    const int line = metrics.height() * 3 / 2;
    int total = 0;
    for (int w : kWidths) total += w;
    // A column's left edge sums the earlier columns' shares, each rounded down on its own. With a
    // page 9580 wide the weights total 958, so column 2 starts at 400 + 700 = 1100 and is 2480 - 4
    // = 2476 wide, the 4 leaving a gap.
    const auto column = [&](int c, int y) {
        int x = 0;
        for (int i = 0; i < c; ++i) x += kWidths[i] * page.width() / total;
        return QRect(x, y, kWidths[c] * page.width() / total - 4, line);
    };
    // Returns the y where the first row goes. With a line of 30, the title fills 0 to 60, the
    // header row sits at 60, the rule is drawn at 90 and rows begin at 97.
    const auto header = [&](int y) {
        QFont title = font;
        title.setPointSize(12);
        painter.setFont(title);
        painter.drawText(QRect(0, y, page.width(), line * 2), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromUtf8("共有データリスト"));
        painter.setFont(font);
        y += line * 2;
        for (int c = 0; c < kServerColumnCount; ++c)
            painter.drawText(column(c, y), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::fromStdString(table[0][c]));
        painter.drawLine(0, y + line, page.width(), y + line);
        return y + line + line / 4;
    };
    int y = header(0);
    for (std::size_t r = 1; r < table.size(); ++r) {
        if (y + line > page.height()) {
            printer.newPage();
            y = header(0);
        }
        for (int c = 0; c < kServerColumnCount; ++c)
            painter.drawText(
                column(c, y), Qt::AlignLeft | Qt::AlignVCenter,
                // The end of a folder path tells the areas apart.
                metrics.elidedText(
                    QString::fromStdString(table[r][c]),
                    c == static_cast<int>(ServerColumn::Folder) ? Qt::ElideLeft : Qt::ElideRight,
                    column(c, y).width()));
        y += line;
    }
}

void PreviewSharedList(QWidget* parent, const std::vector<ServerCells>& table) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QString::fromUtf8("共有データリストの印刷"));
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QString::fromUtf8("共有データリストの印刷"));
    // The table is captured by reference; exec is modal, so the preview is gone before the
    // caller's table can be.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&table](QPrinter* p) { PrintSharedList(*p, table); });
    preview.exec();
}

}  // namespace rendo
