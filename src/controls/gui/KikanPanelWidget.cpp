/*
 * Draws a period panel's cells from its model and turns Qt's mouse, key, focus and resize events
 * into the model's own calls, repainting after each. The setters forward to the model and schedule
 * a repaint. The model reports back through three callbacks set in the constructor, which become
 * the committed and doubleClicked signals and a system beep. Colours cross into the model as
 * PanelRgb and come back as QColor. Buttons and keys are narrowed to PanelButton and PanelKey. The
 * model snaps the width on every resize.
 */
#include "controls/gui/KikanPanelWidget.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace rendo {

namespace {

// kSilver backs an inactive span. kGrey is the text of inactive cells and also the whole face
// while the panel has the focus.
const QColor kSilver(192, 192, 192);
const QColor kGrey(128, 128, 128);

QColor ToQColor(PanelRgb c) {
    return QColor(c.r, c.g, c.b);
}

PanelRgb ToRgb(const QColor& c) {
    // Each channel of a QColor is 0..255, so the narrowing casts keep the value.
    return PanelRgb{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                    static_cast<std::uint8_t>(c.blue())};
}

// Only the left button is told apart; the model sees every other button as Other.
PanelButton ButtonOf(Qt::MouseButton button) {
    return button == Qt::LeftButton ? PanelButton::Left : PanelButton::Other;
}

// Return and keypad Enter both become Enter. A key not listed becomes Other.
PanelKey KeyOf(int key) {
    switch (key) {
        case Qt::Key_Left:
            return PanelKey::Left;
        case Qt::Key_Right:
            return PanelKey::Right;
        case Qt::Key_Home:
            return PanelKey::Home;
        case Qt::Key_End:
            return PanelKey::End;
        case Qt::Key_Up:
            return PanelKey::Up;
        case Qt::Key_Down:
            return PanelKey::Down;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return PanelKey::Enter;
        default:
            return PanelKey::Other;
    }
}

// Shift alone: no Ctrl, Alt or Meta, and no mouse button down.
bool ShiftAlone(const QKeyEvent* event) {
    // The keypad flag is dropped, so Shift with a keypad arrow still counts as Shift alone.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    return mods == Qt::ShiftModifier && QApplication::mouseButtons() == Qt::NoButton;
}

// A label keeps a clear pixel on each side of its cell, the border line
// included; one too wide for that ("10" in a narrow cell) is drawn narrower
// rather than over the borders.
void DrawLabel(QPainter& p, const QRect& cell, const QString& label) {
    if (label.isEmpty()) return;
    // room is the cell less one pixel on the left and two on the right, and fit takes one more
    // off. For example, a 20-pixel cell gives a room of 17 and a fit of 16.
    const QRect room = cell.adjusted(1, 0, -2, 0);
    const QFontMetricsF metrics(p.font());
    // The wider of the advance and the ink box, so glyphs that overhang their advance are measured
    // too.
    const qreal ink =
        std::max(metrics.horizontalAdvance(label), metrics.tightBoundingRect(label).width());
    const qreal fit = room.width() - 1;
    // When fit is zero or less there is nothing to shrink into, so the label is drawn centred as
    // it is.
    if (ink <= fit || fit <= 0) {
        p.drawText(room, Qt::AlignCenter, label);
        return;
    }
    p.save();
    // Scales about the room's centre. With fit 16 and ink 20, the text is laid out 20 wide around
    // zero and squeezed by 0.8 to 16, centred in the room.
    p.translate(room.left() + room.width() / 2.0, 0);
    p.scale(fit / ink, 1);
    p.drawText(QRectF(-ink / 2, room.top(), ink, room.height()), Qt::AlignCenter, label);
    p.restore();
}

}  // namespace

// The 11-pixel font is set before the first paint. SetSize gets the size that resize actually
// produced. The commit and double-click callbacks capture this, which is why the destructor clears
// them.
KikanPanelWidget::KikanPanelWidget(std::unique_ptr<KikanPanelModel> model, QSize size,
                                   QWidget* parent)
    : QWidget(parent), model_(std::move(model)), defaultSize_(size) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    model_->onCommit = [this] { emit committed(); };
    model_->onDoubleClick = [this] { emit doubleClicked(); };
    model_->onBeep = [] { QApplication::beep(); };
    resize(size);
    model_->SetSize(width(), height());
}

// onBeep is left in place because its lambda captures nothing of the widget.
KikanPanelWidget::~KikanPanelWidget() {
    // No events from a half-destroyed widget.
    model_->onCommit = nullptr;
    model_->onDoubleClick = nullptr;
}

// The values reach KikanYear in the order sime, kishu, kimatu, kaisi, which differs from the
// parameter order.
void KikanPanelWidget::Setup(int sime, int kaisi, int kimatu, int kishu) {
    Setup(KikanYear{sime, kishu, kimatu, kaisi});
}

void KikanPanelWidget::Setup(const KikanYear& year) {
    model_->SetupPeriod(year);
    update();
}

void KikanPanelWidget::SetStartSlot(int index) {
    model_->SetStno(index);
    update();
}

void KikanPanelWidget::SetEndSlot(int index) {
    model_->SetEdno(index);
    update();
}

void KikanPanelWidget::SetStartFixed(bool fixed) {
    model_->SetStartFixed(fixed);
    update();
}

void KikanPanelWidget::SetKikanMove(bool value) {
    model_->SetKikanMove(value);
    update();
}

void KikanPanelWidget::SetSpanColors(const QColor& back, const QColor& text) {
    model_->SetBackColor(ToRgb(back));
    model_->SetFontColor(ToRgb(text));
    update();
}

// The mode and the count of leading cells are set together, mode first, and drawn in one repaint.
void KikanPanelWidget::SetKakutei(bool mode, int leadingCells) {
    model_->SetKakuteiMode(mode);
    model_->SetKakuteiMNo(leadingCells);
    update();
}

QSize KikanPanelWidget::sizeHint() const {
    // The width is the default width after the model snaps it; the height is the default as given.
    return QSize(model_->SnappedWidth(defaultSize_.width()), defaultSize_.height());
}

// The widget is marked opaque, so this first fill must cover every pixel. A focused panel shows
// grey behind its cells; an unfocused one shows the button face.
void KikanPanelWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    const QColor face = pal.color(QPalette::Button);
    p.fillRect(rect(), hasFocus() ? kGrey : face);
    qDrawShadePanel(&p, rect(), pal, true, 1);

    const bool enabled = isEnabled();
    for (int i = 0; i < model_->CellCount(); ++i) {
        const PanelCell& cell = model_->Cell(i);
        const PanelRect r = model_->CellRect(i);
        // Hidden cells and cells with no width are skipped, leaving the panel background showing.
        if (!cell.visible || r.width <= 0) continue;
        QColor back = face;
        QColor text =
            pal.color(cell.enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
        // The model picks the shade from the cell and from whether the widget is enabled. Plain
        // keeps the palette colours, and InactivePlain only greys the text.
        switch (model_->ShadeOf(i, enabled)) {
            case CellShade::Plain:
                break;
            case CellShade::Span:
                back = ToQColor(model_->BackColor());
                text = ToQColor(model_->FontColor());
                break;
            case CellShade::Confirmed:
                back = ToQColor(model_->KakuteiBackColor());
                text = ToQColor(model_->KakuteiFontColor());
                break;
            case CellShade::InactiveSpan:
                back = kSilver;
                text = kGrey;
                break;
            case CellShade::InactivePlain:
                text = kGrey;
                break;
        }
        const QRect cellRect(r.x, r.y, r.width, r.height);
        p.fillRect(cellRect, back);
        // A faint line between neighbours keeps the cells apart.
        p.setPen(pal.color(QPalette::Mid));
        p.drawLine(cellRect.topRight(), cellRect.bottomRight());
        p.setPen(text);
        // The model keeps its labels as UTF-8 bytes.
        DrawLabel(p, cellRect, QString::fromUtf8(cell.label.c_str()));
    }
}

// The model first receives the width as given. When snapping changes it, resize calls this handler
// again with the snapped width, and the model is told that width too.
void KikanPanelWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int snapped = model_->SnappedWidth(width());
    model_->SetSize(width(), height());
    if (snapped != width()) resize(snapped, height());
}

void KikanPanelWidget::mousePressEvent(QMouseEvent* event) {
    // Only a left press takes the focus, and it does so before the model sees the press, so the
    // model's FocusIn comes first.
    if (event->button() == Qt::LeftButton && !hasFocus()) setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    model_->MousePress(pos.x(), pos.y(), ButtonOf(event->button()));
    update();
}

void KikanPanelWidget::mouseMoveEvent(QMouseEvent* event) {
    // Moves made without the left button held are not passed on.
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPoint pos = event->position().toPoint();
    model_->MouseMove(pos.x(), pos.y());
    update();
}

void KikanPanelWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    model_->MouseRelease(pos.x(), pos.y(), ButtonOf(event->button()));
    update();
}

void KikanPanelWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click arrives as this event alone.
    mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    model_->MouseDoubleClick(pos.x(), pos.y(), ButtonOf(event->button()));
}

void KikanPanelWidget::keyPressEvent(QKeyEvent* event) {
    // The repaint is queued before the outcome is acted on, so any change the model made is drawn
    // whatever the outcome.
    const KeyOutcome outcome = model_->KeyPress(KeyOf(event->key()), ShiftAlone(event));
    update();
    switch (outcome) {
        // Unhandled keys go to QWidget, which ignores them so the parent receives them. Only the
        // other outcomes accept the event.
        case KeyOutcome::NotHandled:
            QWidget::keyPressEvent(event);
            return;
        case KeyOutcome::Handled:
            break;
        case KeyOutcome::FocusPrevious:
            focusPreviousChild();
            break;
        case KeyOutcome::FocusNext:
            focusNextChild();
            break;
    }
    event->accept();
}

void KikanPanelWidget::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeated releases of a held Shift are ignored, so the model hears only the real
    // release.
    if (event->key() == Qt::Key_Shift && !event->isAutoRepeat()) {
        model_->ShiftReleased();
        update();
    }
    QWidget::keyReleaseEvent(event);
}

void KikanPanelWidget::focusInEvent(QFocusEvent* event) {
    model_->FocusIn();
    update();
    QWidget::focusInEvent(event);
}

void KikanPanelWidget::focusOutEvent(QFocusEvent* event) {
    model_->FocusOut();
    update();
    QWidget::focusOutEvent(event);
}

void KikanPanelWidget::changeEvent(QEvent* event) {
    // A change to the enabled state changes the shades, and a font change changes the labels, so
    // both need a repaint.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange) update();
    QWidget::changeEvent(event);
}

}  // namespace rendo
