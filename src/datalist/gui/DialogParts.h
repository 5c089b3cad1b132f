// Pieces the data dialogs build alike: buttons that leave the focus and
// Enter to the grid, the read-only list grid, the row of function keys, the
// OK/キャンセル row and the hint area under the fields.
#pragma once

#include <QString>
#include <functional>
#include <vector>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QObject;
class QPushButton;
class QTableView;
class QWidget;

namespace rendo {

class TBSDI;

// A button that never takes the focus nor answers Enter.
QPushButton* KeyButton(const QString& text, QWidget* parent);

// A button the operator reaches by Tab or by its mnemonic (text with "&");
// a mouse click leaves the focus where it was.
QPushButton* TabButton(const QString& text, QWidget* parent);

// Enter on a focused button presses it, as Space does. True when it did.
bool PressFocusedButton(QWidget* window);

// count blank function keys (F1 first, named key1...) added to row; they stay
// disabled until they are given a caption.
std::vector<QPushButton*> AddFunctionKeys(QHBoxLayout* row, QWidget* parent, int count);

// A list the operator chooses a whole row in: read-only, one row at a time,
// rows 20 pixels high without a row header, sortable by a header click. Its
// keys go through keyFilter first.
void SetUpListGrid(QTableView* grid, QObject* keyFilter);

// Long texts of column are cut in the middle ("/home/…/data/0004"): the
// ends of a path tell rows apart.
void ElideInTheMiddle(QTableView* grid, int column);

// OK (named ok) and キャンセル (named cancel) at the right of a row.
QHBoxLayout* OkCancelRow(QWidget* parent, QPushButton*& ok, const std::function<void()>& onOk,
                         const std::function<void()>& onCancel);

// The sunken area at the end of layout that shows the focused control's hint
// for box, kept at least minLines high.
QLabel* AddHintArea(TBSDI& box, QBoxLayout* layout, int minLines = 0);

}  // namespace rendo
