/*
 * Implements the common dialog base. The constructor reads the hint setting, creates the
 * per-dialog value store and listens to application focus changes to fill the hint label. On first
 * show, the dialog discards queued input, installs itself as event filter on every child and
 * rescales to the operator's dialog font before FormShow runs. The filter tracks which control is
 * mid-conversion, so Esc is left to the input method there. done runs FormClose under a wait
 * cursor, resets the input method, then closes and deletes the dialog unless keepOnClose is set.
 */
#include "db/gui/TBSDI.h"

#include <QApplication>
#include <QHeaderView>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QTableView>
#include <QTreeView>

#include "controls/gui/AppStyle.h"
#include "controls/gui/FontFaces.h"
#include "db/DialogLayout.h"
#include "db/DialogTexts.h"
#include "db/GamenKeyValue.h"
#include "db/GridColors.h"
#include "db/SettingsRegistrySysDef.h"
#include "env/AppEnvironment.h"
#include "text/Sjis.h"

namespace rendo {

namespace {

// This is the dynamic property name HintOf reads before falling back to the tool tip.
constexpr const char* kHintProperty = "hint";

QString ToQt(const std::string& sjis) {
    return QString::fromStdString(SjisToUtf8(sjis));
}

std::string ToSjis(const QString& text) {
    return Utf8ToSjis(text.toStdString());
}

// The base font's size and the operator's: the dialog grows by their ratio.
int DialogFontSize() {
    // The operator's size is used only when that font is also installed here, so the scaling ratio
    // matches the font DialogFont actually applies.
    const TSysSettings& s = SysSettings();
    if (s.hasDialogFont && s.dialogFont.size > 0 && TBSDI::FontInstalled(ToQt(s.dialogFont.name))) {
        return s.dialogFont.size;
    }
    return kBaseFontSize;
}

// Override cursors stack. One restore would leave any earlier wait cursors in place, so the loop
// empties the stack.
void RestoreArrowCursor() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

QColor ToQColor(std::int32_t color, const QPalette& palette) {
    // Only two system colours are distinguished: grey text maps to the palette's disabled window
    // text, and every other system colour maps to the base colour.
    if (IsSystemColor(color)) {
        // The system colours the grids use: grey text and the window's own.
        if (color == kSysColorGrayText) {
            return palette.color(QPalette::Disabled, QPalette::WindowText);
        }
        return palette.color(QPalette::Base);
    }
    const TRgb rgb = ColorRgb(color);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

}  // namespace

// The hint setting is read once here, so a change to ShowHint affects only dialogs created
// afterwards.
TBSDI::TBSDI(QWidget* parent)
    : QDialog(parent),
      showHints_(SysSettings().def.ShowHint != 0),
      store_(std::make_unique<TGamenKeyValue>()) {
    InstallAppStyle();
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The hint is updated only when a hint label is set and the newly focused widget lies
        // inside this dialog; focus moving in other windows is ignored.
        if (hintTarget_ && now && isAncestorOf(now)) ShowFocusHint(now, hintTarget_);
    });
}

TBSDI::~TBSDI() {
    // The children go after this body; the focus moving among them then
    // must not reach a dialog that is no longer one.
    disconnect(focusWatch_);
}

QString TBSDI::HintOf(const QWidget* control) {
    if (!control) return {};
    const QVariant hint = control->property(kHintProperty);
    // A valid property wins even when it is an empty string, which lets a control suppress its
    // tool tip as a hint.
    if (hint.isValid()) return hint.toString();
    return control->toolTip();
}

void TBSDI::ShowFocusHint(const QWidget* control, QLabel* target) {
    if (!control || !target) return;
    target->setText(QString::fromStdString(HintAreaText(HintOf(control).toStdString())));
}

bool TBSDI::FontInstalled(const QString& family) {
    return !InstalledFamily(family).isEmpty();
}

QFont TBSDI::DialogFont() {
    QFont font = QApplication::font();
    const TSysSettings& s = SysSettings();
    const QString own = InstalledFamily(ToQt(s.dialogFont.name));
    // The family is looked up even when hasDialogFont is off. It is used only when both hold, and
    // a size of 0 keeps the application font's size.
    if (s.hasDialogFont && !own.isEmpty()) {
        font.setFamily(own);
        if (s.dialogFont.size > 0) font.setPointSize(s.dialogFont.size);
        font.setBold(s.dialogFont.bold);
        font.setItalic(s.dialogFont.italic);
        return font;
    }
    const QString japanese = JapaneseFamily();
    if (!japanese.isEmpty()) font.setFamily(japanese);
    font.setPointSize(kBaseFontSize);
    return font;
}

void TBSDI::SetInputMethodOff(QWidget* field) {
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    // The existing hints are kept; only the Latin-only hint is added.
    field->setInputMethodHints(field->inputMethodHints() | Qt::ImhLatinOnly);
}

void TBSDI::showEvent(QShowEvent* event) {
    // Input is flushed and the cursor restored on every show, while the layout and font work below
    // runs only on the first.
    FlushQueuedInput();
    RestoreArrowCursor();
    if (!shownOnce_) {
        // Scaling happens before QDialog::showEvent, so the dialog is not shown at its unscaled
        // size first.
        RecordLayout();
        ScaleToDialogFont();
        shownOnce_ = true;
        QDialog::showEvent(event);
        FormShow();
        return;
    }
    QDialog::showEvent(event);
}

void TBSDI::hideEvent(QHideEvent* event) {
    RestoreArrowCursor();
    QDialog::hideEvent(event);
}

// Input the window system queued for another window is held back by the
// modality of the dialog; what was posted to the dialog's own widgets
// before it showed is thrown away here.
void TBSDI::FlushQueuedInput() {
    static constexpr QEvent::Type kInput[] = {QEvent::MouseButtonPress,
                                              QEvent::MouseButtonRelease,
                                              QEvent::MouseButtonDblClick,
                                              QEvent::MouseMove,
                                              QEvent::Wheel,
                                              QEvent::KeyPress,
                                              QEvent::KeyRelease};
    QList<QObject*> targets{this};
    for (QWidget* child : findChildren<QWidget*>()) targets.append(child);
    for (QObject* target : targets) {
        // The targets are the dialog and every descendant widget. Each input event type is removed
        // per target, and other posted events stay queued.
        for (QEvent::Type type : kInput) QCoreApplication::removePostedEvents(target, type);
    }
}

void TBSDI::RecordLayout() {
    // With the default fixedBorder_ of true, the size grip is removed and any layout pins the
    // dialog to its size hint.
    if (fixedBorder_) {
        setSizeGripEnabled(false);
        if (layout()) layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
    const bool medical = MedicalDataOpen();
    for (QWidget* child : findChildren<QWidget*>()) {
        // Only children present at first show are filtered. Controls created later do not update
        // composingIn_ or have their tool tips suppressed.
        child->installEventFilter(this);
        if (medical) {
            if (auto* label = qobject_cast<QLabel*>(child)) {
                label->setText(
                    QString::fromStdString(MedicalLabelText(label->text().toStdString())));
            }
        }
    }
}

void TBSDI::ScaleToDialogFont() {
    setUpdatesEnabled(false);
    const TDialogScale scale = DialogScale(DialogFontSize(), kBaseFontSize, logicalDpiY());
    const auto s = [&](int v) { return ScaleToDpi(v, scale.n); };
    // When a layout exists, it resizes the dialog from the new font. Without one, the size is
    // scaled by n/r directly, and n equal to r leaves it unchanged.
    if (scale.n != scale.r && !layout()) {
        resize(size() * scale.n / scale.r);
    }
    QList<QHeaderView*> headers;
    for (QTableView* grid : findChildren<QTableView*>()) {
        headers << grid->horizontalHeader() << grid->verticalHeader();
    }
    for (QTreeView* list : findChildren<QTreeView*>()) headers << list->header();
    for (QHeaderView* header : headers) {
        if (!header) continue;
        header->setDefaultSectionSize(s(header->defaultSectionSize()));
        for (int i = 0; i < header->count(); ++i) {
            header->resizeSection(i, s(header->sectionSize(i)));
        }
    }
    // The font is set last, after the header sizes, so the layout recomputes once before updates
    // are re-enabled.
    setFont(DialogFont());
    setUpdatesEnabled(true);
}

// Esc arrives here only when the focused control left it: an open
// drop-down, an editor or the input method's conversion takes its own Esc
// before the dialog sees it. The release is never acted on, as it still
// arrives after such a press.
void TBSDI::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Esc is accepted even when it does not close the dialog, so it does not propagate to the
        // parent window.
        event->accept();
        if (EscCloses(event)) reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TBSDI::EscCloses(const QKeyEvent* event) const {
    // Only Shift, Ctrl and Alt count. Other modifier flags, such as the keypad flag, do not stop
    // Esc from closing.
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // A held key repeats: the first press closes this dialog, the rest must
    // not close the one below.
    if (event->isAutoRepeat() || held != Qt::NoModifier) return false;
    // An Esc pressed while a mouse button is held is ignored.
    if (QApplication::mouseButtons() != Qt::NoButton) return false;
    return !(composingIn_ && composingIn_->hasFocus());
}

// The dialog sees its controls' events first: hints and the input method's
// conversion.
bool TBSDI::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ToolTip:
            // Returning true swallows the tool tip event, so no hint pops up when hints are off.
            if (!showHints_) return true;
            break;
        case QEvent::InputMethod: {
            const auto* im = static_cast<QInputMethodEvent*>(event);
            auto* control = qobject_cast<QWidget*>(watched);
            // A non-empty pre-edit string marks the control as converting. An empty one, which
            // comes with a commit or a cancel, clears the mark only when it belongs to that same
            // control.
            if (!im->preeditString().isEmpty())
                composingIn_ = control;
            else if (composingIn_ == control)
                composingIn_ = nullptr;
            break;
        }
        case QEvent::FocusOut:
            if (composingIn_ == watched) composingIn_ = nullptr;
            break;
        default:
            break;
    }
    // Apart from suppressed tool tips, every event goes on to the control.
    return QDialog::eventFilter(watched, event);
}

void TBSDI::done(int result) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        // The destructor runs even if FormClose throws, so the input method is reset and the wait
        // cursor pushed above is popped in either case.
        ~Restore() {
            if (QInputMethod* im = QGuiApplication::inputMethod()) {
                im->reset();
                im->hide();
            }
            RestoreArrowCursor();
        }
    };
    {
        Restore restore;
        FormClose();
    }
    QDialog::done(result);
    // deleteLater frees the dialog only after control returns to the event loop, so code after the
    // call that closed it can still use it.
    if (!keepOnClose_) deleteLater();
}

void TBSDI::PlaceWindow(int kind) {
    // The dialog's own screen is preferred; the primary screen is the fallback, and with neither
    // the dialog is not moved.
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    const TRect dialog{frame.left(), frame.top(), frame.width(), frame.height()};
    const TRect work{area.left(), area.top(), area.width(), area.height()};
    TRect main;
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const bool mainShowing = owner && owner->isVisible();
    // The main window's rectangle is passed only when the parent's window is visible; otherwise
    // the placement gets a null pointer.
    if (mainShowing) {
        const QRect m = owner->frameGeometry();
        main = {m.left(), m.top(), m.width(), m.height()};
    }
    const TPlacement place =
        rendo::PlaceWindow(kind, firstPlacement_, dialog, mainShowing ? &main : nullptr, work);
    if (place.centred) {
        const QRect full = screen->geometry();
        // Centring uses the full screen geometry, not the work area used for placement, and the
        // dialog's frame size.
        move(full.left() + (full.width() - dialog.width) / 2,
             full.top() + (full.height() - dialog.height) / 2);
    } else {
        move(place.left, place.top);
    }
}

QString TBSDI::FukugenValue(const QString& name) {
    // The store works in Shift_JIS, so names and values are converted on the way in and out.
    return ToQt(store_->FukugenValue(ToSjis(name)));
}

void TBSDI::HozonValue(const QString& name, const QString& value) {
    store_->HozonValue(ToSjis(name), ToSjis(value));
}

void TBSDI::RestoreScreenValues() {
    // The key is objectName(), so dialogs that share an object name share one stored value.
    screenValues = FukugenValue(objectName());
}

void TBSDI::SaveScreenValues() {
    HozonValue(objectName(), screenValues);
}

void ApplyGridColors(QTableView* grid, int mode) {
    if (!grid) return;
    // The colours depend on the operator's settings, the mode and whether this is the partner
    // edition.
    const TGridColors c = GridColors(SysSettings().def, mode, AppEnvironment().partnerEdition != 0);
    const QPalette palette = grid->palette();
    const auto color = [&](std::int32_t v) { return ToQColor(v, palette).name(); };
    grid->setAlternatingRowColors(true);
    grid->setShowGrid(true);
    // The view's own background is the area below the last row; rows paint
    // their own.
    grid->setStyleSheet(
        QStringLiteral("QTableView { background-color: %1; gridline-color: %2; }"
                       "QTableView:disabled { color: %3; }"
                       "QTableView::item { background-color: %4; }"
                       "QTableView::item:alternate { background-color: %5; }"
                       "QTableView::item:selected { background-color: palette(highlight);"
                       " color: palette(highlighted-text); border: 1px solid %6; }"
                       "QTableView::item:focus { border: 1px solid %7; }"
                       "QHeaderView::section { background-color: %8; border: 1px solid %9; }")
            .arg(color(c.voidAreaColor), color(c.borderColor), color(c.disabledColor),
                 color(c.backColor), color(c.oddRowBackColor), color(c.thruBorderColor),
                 color(c.focusBorderColor), color(c.fixedBackColor), color(c.fixedBorderColor)));
}

}  // namespace rendo
