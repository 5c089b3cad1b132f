/*
 * Builds one modal dialog for a Message in the form the message asks for, then answers with a
 * result code and the state of the agreement box. Each builder lays out its widgets, adds push
 * buttons through AddButton and picks focus_. AddButton records each button with its result and
 * closes the dialog with that result. agree_ exists only when the message asks for an agreement.
 * Key handling picks the answer for Escape, Enter, Copy and a caption's letter, and showEvent
 * places the box and the first focus.
 */
#include "controls/gui/MessageDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include "controls/MessageBox2.h"

namespace rendo {
namespace {

QString FromUtf8(const std::string& text) {
    QString s = QString::fromStdString(text);
    // Each carriage return becomes a line feed, so text broken with "\r" alone still shows on
    // separate lines.
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// Windows colour values keep red in the low byte.
QColor ToColor(std::int32_t value) {
    // For example, 0x0000FF gives red 255, green 0 and blue 0. Bits above the third byte are
    // ignored.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Only WindowText is changed; the rest of the widget's palette stays as it was.
void SetTextColor(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

// A type outside these four returns an empty icon, and the label then shows no picture.
QIcon KindIcon(QStyle* style, MsgType type) {
    switch (type) {
        case MsgType::Warning:
            return style->standardIcon(QStyle::SP_MessageBoxWarning);
        case MsgType::Error:
            return style->standardIcon(QStyle::SP_MessageBoxCritical);
        case MsgType::Information:
            return style->standardIcon(QStyle::SP_MessageBoxInformation);
        case MsgType::Confirmation:
            return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    }
    return {};
}

// A line that is a link: underlined blue, opened by the system when clicked,
// purple once visited. A link the system cannot open is left alone.
class LinkLabel : public QLabel {
public:
    LinkLabel(const QString& text, QString link, QWidget* parent)
        : QLabel(text, parent), link_(std::move(link)) {
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
        SetTextColor(this, QColor(0, 0, 255));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The link opens only when the left button comes up inside the label, so a press dragged
        // away opens nothing.
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
            return;
        // The text passes through QUrl::fromUserInput, so the link need not carry a scheme.
        QDesktopServices::openUrl(QUrl::fromUserInput(link_));
        SetTextColor(this, QColor(128, 0, 128));
    }

private:
    QString link_;
};

// The standard box lays its buttons out in the order people expect to read
// them, whatever the bits say.
constexpr unsigned kStandardOrder[] = {Btn::Yes,    Btn::YesToAll, Btn::No,    Btn::NoToAll,
                                       Btn::Ok,     Btn::All,      Btn::Abort, Btn::Retry,
                                       Btn::Ignore, Btn::Cancel,   Btn::Help};

}  // namespace

MessageDialog::MessageDialog(Message message, QWidget* parent)
    : QDialog(parent), message_(std::move(message)) {
    // The title bar keeps only the close button, and ApplicationModal blocks every other window of
    // the program while the box is open.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QString::fromStdString(MessageCaption(message_)));
    switch (message_.form) {
        case MessageForm::Standard:
            BuildStandard();
            break;
        case MessageForm::MultiLine:
            BuildMultiLine();
            break;
        case MessageForm::List:
            BuildList();
            break;
    }
    // The check box's starting state is set before the toggled connection is made. FollowAgreement
    // is then run once by hand to apply that state.
    if (agree_) {
        agree_->setChecked(message_.agreeChecked);
        connect(agree_, &QCheckBox::toggled, this, [this] { FollowAgreement(); });
        FollowAgreement();
    }
}

QPushButton* MessageDialog::AddButton(const QString& caption, int result) {
    // Buttons are parented to the dialog, which owns them. A button given mrNone is shown, but
    // clicking it closes nothing.
    auto* b = new QPushButton(caption, this);
    // Enter is the dialog's to decide, not the focused button's.
    b->setAutoDefault(false);
    buttons_.append({b, result});
    connect(b, &QPushButton::clicked, this, [this, result] {
        if (result != mrNone) done(result);
    });
    return b;
}

// The standard form uses layouts and fixes the dialog to their size, so the box grows with its
// text.
void MessageDialog::BuildStandard() {
    auto* icon = new QLabel(this);
    icon->setPixmap(KindIcon(style(), message_.type).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    auto* text = new QLabel(FromUtf8(message_.text), this);
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::NoTextInteraction);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addWidget(text, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // Buttons appear in kStandardOrder, each only if its bit is set in message_.buttons. The
    // stretches on both sides centre the row.
    for (unsigned b : kStandardOrder) {
        if (!(message_.buttons & b)) continue;
        row->addWidget(AddButton(QString::fromUtf8(ButtonCaption(b)), ButtonResult(b)));
    }
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Focus goes to the button for EnterAnswer's result. When that result has no button, focus
    // goes to the first button shown.
    focus_ = button(EnterAnswer(message_.buttons));
    if (!focus_ && !buttons_.isEmpty()) focus_ = buttons_.first().button;
}

void MessageDialog::BuildMultiLine() {
    using namespace Message2Geometry;
    // The multi-line box places every widget by absolute geometry from Message2Geometry, with no
    // layout.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* icon = new QLabel(this);
    icon->setPixmap(KindIcon(style(), message_.type).pixmap(32, 32));
    icon->setGeometry(kIconLeft, kIconTop, 32, 32);

    const QFontMetrics metrics(font());
    std::vector<int> widths;
    // widths gets one entry per line, 0 for an empty one, so Message2BoxSize sees every row. An
    // empty line keeps its row but gets no label.
    for (size_t i = 0; i < message_.lines.size(); ++i) {
        const MessageLine& line = message_.lines[i];
        const QString text = FromUtf8(line.text);
        widths.push_back(text.isEmpty() ? 0 : metrics.horizontalAdvance(text));
        if (text.isEmpty()) continue;
        QLabel* label = line.link.empty()
                            ? new QLabel(text, this)
                            : new LinkLabel(text, QString::fromStdString(line.link), this);
        label->setTextFormat(Qt::PlainText);
        // Links keep LinkLabel's blue; other lines take their own colour.
        if (line.link.empty()) SetTextColor(label, ToColor(line.colour));
        // Line i sits kLineStep*i below kLineTop. Its label is four pixels wider than its text and
        // two pixels short of the step.
        label->setGeometry(kLineLeft, kLineTop + kLineStep * static_cast<int>(i), widths.back() + 4,
                           kLineStep - 2);
    }
    const bool agreement = message_.agreement != Agreement::None;
    const Message2Size size = Message2BoxSize(widths, agreement);
    if (agreement) {
        agree_ = new QCheckBox(QString::fromStdString(message_.agreeCaption), this);
        agree_->adjustSize();
        // The check box sits directly below the last line row.
        agree_->move(kLineLeft, size.linesHeight);
    }
    // Buttons are centred vertically in the band below the lines and, when present, the check box.
    const int buttonTop =
        size.linesHeight + (agreement ? kAgreeHeight : 0) + (kButtonBand - kButtonHeight) / 2;
    // Only the buttons FirstButtons returns for the limit 3 are shown. They sit at the left edges
    // Message2ButtonLefts gives for their count and the box width.
    const auto shown = FirstButtons(message_.buttons, 3);
    const auto lefts = Message2ButtonLefts(static_cast<int>(shown.size()), size.width);
    for (size_t i = 0; i < shown.size(); ++i) {
        QPushButton* b =
            AddButton(QString::fromUtf8(Button2Caption(shown[i])), ButtonResult(shown[i]));
        b->setGeometry(lefts[i], buttonTop, kButtonWidth, kButtonHeight);
    }
    setFixedSize(size.width, size.height);
    if (!buttons_.isEmpty()) focus_ = buttons_.first().button;
}

// The list form stacks the wrapped text, a read-only unwrapped list of the lines when there are
// any, the check box and the buttons.
void MessageDialog::BuildList() {
    auto* text = new QLabel(FromUtf8(message_.text), this);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    SetTextColor(text, ToColor(message_.textColour));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    if (!message_.lines.empty()) {
        auto* list = new QPlainTextEdit(this);
        list->setObjectName(QStringLiteral("lines"));
        list->setReadOnly(true);
        list->setLineWrapMode(QPlainTextEdit::NoWrap);
        QStringList lines;
        for (const auto& line : message_.lines) lines << FromUtf8(line.text);
        list->setPlainText(lines.join(QLatin1Char('\n')));
        layout->addWidget(list, 1);
    } else {
        layout->addStretch(1);
    }
    if (message_.agreement != Agreement::None) {
        agree_ = new QCheckBox(QString::fromStdString(message_.agreeCaption), this);
        layout->addWidget(agree_);
    }
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // OK always shows, and Cancel joins it only when its bit is set. No other button bit is read
    // here.
    if (message_.buttons & Btn::Cancel) {
        row->addWidget(AddButton(QStringLiteral("OK"), mrOk));
        row->addWidget(AddButton(QString::fromUtf8(ButtonCaption(Btn::Cancel)), mrCancel));
    } else {
        row->addWidget(AddButton(QStringLiteral("OK"), mrOk));
    }
    layout->addLayout(row);
    // The designed size with the list; without one the box is as small as
    // its text allows.
    if (message_.lines.empty())
        resize(460, sizeHint().height());
    else
        resize(460, 320);
    // The last button gets the focus: Cancel when it is shown, otherwise OK.
    focus_ = buttons_.last().button;
}

void MessageDialog::FollowAgreement() {
    // Only a Required agreement gates a button, and only the first one added, which is enabled
    // exactly while the box is checked.
    if (message_.agreement != Agreement::Required || buttons_.isEmpty()) return;
    buttons_.first().button->setEnabled(agree_->isChecked());
}

void MessageDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The box is centred on its screen's available area when the message asks for that, or when
    // there is no parent to place it over.
    if (message_.centreOnScreen || !parentWidget()) {
        if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    }
    // When the focus button is disabled, as a gated first button can be, the check box takes the
    // focus instead.
    if (focus_ && focus_->isEnabled())
        focus_->setFocus(Qt::OtherFocusReason);
    else if (agree_)
        agree_->setFocus(Qt::OtherFocusReason);
}

QPushButton* MessageDialog::button(int result) const {
    for (const auto& s : buttons_)
        if (s.result == result) return s.button;
    return nullptr;
}

MessageReply MessageDialog::reply() const {
    // Without a check box, the message's own agreeChecked is returned unchanged.
    return {result(), agree_ ? agree_->isChecked() : message_.agreeChecked};
}

void MessageDialog::reject() {
    // The window's close button reaches here and answers with CloseAnswer. Escape is taken
    // earlier, in keyPressEvent.
    done(CloseAnswer(message_));
}

bool MessageDialog::PressMnemonic(const QString& key) {
    // For example, in "&Retry" the '&' is at 0, so "r" or "R" matches. A match on a disabled
    // button still returns true, so the key goes no further.
    if (key.isEmpty()) return false;
    for (const auto& s : buttons_) {
        const QString caption = s.button->text();
        const qsizetype amp = caption.indexOf(QLatin1Char('&'));
        // A caption without '&', or one ending in it, has no letter and is skipped.
        if (amp < 0 || amp + 1 >= caption.size()) continue;
        if (caption.mid(amp + 1, 1).compare(key, Qt::CaseInsensitive) != 0) continue;
        if (s.button->isEnabled()) s.button->click();
        return true;
    }
    return false;
}

void MessageDialog::keyPressEvent(QKeyEvent* event) {
    // The copy shortcut in the multi-line box puts Message2CopyText on the clipboard and leaves
    // the box open.
    if (message_.form == MessageForm::MultiLine && event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(QString::fromStdString(Message2CopyText(message_)));
        return;
    }
    switch (event->key()) {
        case Qt::Key_Escape:
            // The multi-line box answers when the key comes up, so that the
            // release does not reach the window below.
            if (message_.form == MessageForm::MultiLine)
                escapeDown_ = true;
            else
                done(EscapeAnswer(message_));
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // The button for EnterAnswer's result comes first; failing that, the focused push
            // button. Nothing is clicked when the target is disabled or hidden, and the key is
            // consumed either way.
            QPushButton* target = button(EnterAnswer(message_.buttons));
            if (!target) target = qobject_cast<QPushButton*>(focusWidget());
            if (target && target->isEnabled() && target->isVisible()) target->click();
            return;
        }
        default:
            break;
    }
    // Shift and the keypad flag are ignored, so a letter pressed with no modifier or with Alt
    // alone can press a button.
    const auto mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const int key = event->key();
    // Only A to Z give a letter; any other key falls through to QDialog.
    const QString letter = key >= Qt::Key_A && key <= Qt::Key_Z ? QString(QChar(key)) : QString();
    if ((mods == Qt::NoModifier || mods == Qt::AltModifier) && PressMnemonic(letter)) return;
    QDialog::keyPressEvent(event);
}

void MessageDialog::keyReleaseEvent(QKeyEvent* event) {
    // Only the release of an Escape pressed in this box answers, and it answers with mrCancel. An
    // auto-repeat release does not count.
    if (event->key() == Qt::Key_Escape && escapeDown_ && !event->isAutoRepeat()) {
        escapeDown_ = false;
        done(mrCancel);
        return;
    }
    QDialog::keyReleaseEvent(event);
}

}  // namespace rendo
