// A control's hint in two parts, "short|long": the short part pops up as its
// tool tip, the long part is what the hint area shows while it has the focus.
// A hint without "|" is both.
#pragma once

#include <QString>

class QWidget;

namespace rendo {

struct HintParts {
    QString tip;   // the pop-up; empty for "|long"
    QString area;  // the hint area's text
};
HintParts SplitHint(const QString& hint);

// The tool tip and the status tip of control from hint, and the whole hint
// kept for the dialog's hint area.
void SetHint(QWidget* control, const QString& hint);

}  // namespace rendo
