/*
 * Helpers that build the widgets the data dialogs share, each setting up Qt widgets in a fixed way
 * and handing them back. Key buttons never take focus or act as default buttons, and tab buttons
 * add Tab focus on top of that. The list-grid setup and the middle-elision delegate shape a table
 * view. OkCancelRow and AddHintArea add the bottom rows, and AddHintArea also registers its label
 * as the dialog's hint target.
 */
#include "datalist/gui/DialogParts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

#include "db/gui/TBSDI.h"

namespace rendo {

namespace {

// A delegate that changes only the elide mode; all other drawing is QStyledItemDelegate's.
class MiddleElision : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base runs first so that the elide mode set next overrides the style's.
        QStyledItemDelegate::initStyleOption(option, index);
        option->textElideMode = Qt::ElideMiddle;
    }
};

}  // namespace

QPushButton* KeyButton(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    // Auto-default and default both off, so Enter in the dialog never presses it.
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QPushButton* TabButton(const QString& text, QWidget* parent) {
    QPushButton* b = KeyButton(text, parent);
    // TabFocus only: Tab or a mnemonic moves the focus here, a click does not.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

bool PressFocusedButton(QWidget* window) {
    auto* button = qobject_cast<QPushButton*>(window->focusWidget());
    // Disabled or hidden buttons are left alone and false is returned, so the caller can treat the
    // key otherwise.
    if (!button || !button->isEnabled() || !button->isVisible()) return false;
    button->click();
    return true;
}

std::vector<QPushButton*> AddFunctionKeys(QHBoxLayout* row, QWidget* parent, int count) {
    std::vector<QPushButton*> keys;
    // fn counts from 1 so the names read key1 to keyN; the vector index is fn - 1.
    for (int fn = 1; fn <= count; ++fn) {
        QPushButton* key = KeyButton(QString(), parent);
        key->setObjectName(QString("key%1").arg(fn));
        key->setEnabled(false);
        row->addWidget(key);
        keys.push_back(key);
    }
    return keys;
}

void SetUpListGrid(QTableView* grid, QObject* keyFilter) {
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setTabKeyNavigation(false);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setStretchLastSection(false);
    // The caller's keyFilter sees the grid's events before the grid does.
    grid->installEventFilter(keyFilter);
}

void ElideInTheMiddle(QTableView* grid, int column) {
    // The delegate is parented to the grid, which deletes it.
    grid->setItemDelegateForColumn(column, new MiddleElision(grid));
}

QHBoxLayout* OkCancelRow(QWidget* parent, QPushButton*& ok, const std::function<void()>& onOk,
                         const std::function<void()>& onCancel) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    ok = new QPushButton(QStringLiteral("OK"), parent);
    ok->setObjectName("ok");
    // Neither button auto-defaults, so focus alone never makes Enter press them.
    ok->setAutoDefault(false);
    QObject::connect(ok, &QPushButton::clicked, parent, onOk);
    row->addWidget(ok);
    auto* cancel = new QPushButton(QString::fromUtf8("キャンセル"), parent);
    cancel->setObjectName("cancel");
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, parent, onCancel);
    row->addWidget(cancel);
    return row;
}

QLabel* AddHintArea(TBSDI& box, QBoxLayout* layout, int minLines) {
    auto* hint = new QLabel(&box);
    hint->setObjectName("hint");
    hint->setFrameShape(QFrame::Panel);
    hint->setFrameShadow(QFrame::Sunken);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // For example, 3 lines at a 17-pixel spacing give 3 × 17 + 8 = 59 pixels; the 8 leaves room
    // for the sunken frame.
    if (minLines > 0) hint->setMinimumHeight(hint->fontMetrics().lineSpacing() * minLines + 8);
    box.setHintTarget(hint);
    layout->addWidget(hint);
    return hint;
}

}  // namespace rendo
