#include "controls/gui/Hint.h"

#include <QWidget>

namespace rendo {

HintParts SplitHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    if (bar < 0) return {hint, hint};
    return {hint.left(bar), hint.mid(bar + 1)};
}

void SetHint(QWidget* control, const QString& hint) {
    if (!control) return;
    const HintParts parts = SplitHint(hint);
    control->setToolTip(parts.tip);
    control->setStatusTip(parts.area);
    // The dialogs' hint area reads this first and shows what follows "|".
    control->setProperty("hint", hint);
}

}  // namespace rendo
