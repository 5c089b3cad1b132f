/*
 * Joins a WizardControl, which keeps the page order, the current page and the captions, to Qt
 * widgets. The wizard maps page names to widgets held in a QStackedWidget. Every change, whether a
 * page, a button, a caption, a click or a page move, ends in Sync, which copies the control's
 * state into the stack, the buttons and the labels. The control's callbacks are turned into the Qt
 * signals, and button clicks reach the control through next and back.
 */
#include "controls/gui/TxWizard.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace rendo {

namespace {

// QString::toStdString yields UTF-8, so names and captions reach WizardControl as UTF-8 bytes.
std::string Utf8(const QString& s) {
    return s.toStdString();
}

QString FromUtf8(const std::string& s) {
    return QString::fromStdString(s);
}

std::vector<std::string> Lines(const QStringList& lines) {
    std::vector<std::string> out;
    for (const QString& line : lines) out.push_back(Utf8(line));
    return out;
}

}  // namespace

TxWizard::TxWizard(QWidget* parent) : QWidget(parent), stack_(new QStackedWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack_);
    // The owner's slot writes its answer through the allow pointer while emit runs, so the control
    // reads the answer once emit returns.
    control_.onNextClicking = [this](bool, bool& allow) { emit nextClicking(&allow); };
    control_.onNextClick = [this](bool final) { emit nextClicked(final); };
    control_.onBackClick = [this] { emit backClicked(); };
    control_.onPageChanged = [this] {
        // Sync runs first so the stack already shows the new page when pageChanged listeners run.
        Sync();
        emit pageChanged();
    };
}

void TxWizard::addPage(QWidget* page, const QString& name) {
    // A null page or a name already used changes nothing. The name keys both pages_ and the
    // control, so the two stay in step.
    if (page == nullptr || pages_.count(Utf8(name)) != 0) return;
    pages_[Utf8(name)] = page;
    stack_->addWidget(page);
    control_.AddPage(Utf8(name));
    Sync();
}

void TxWizard::removePage(const QString& name) {
    const auto it = pages_.find(Utf8(name));
    if (it == pages_.end()) return;
    QWidget* page = it->second;
    pages_.erase(it);
    stack_->removeWidget(page);
    // removeWidget does not delete the page. Reparenting to the wizard keeps it owned and alive
    // until the wizard goes.
    page->setParent(this);
    page->hide();
    control_.RemovePage(Utf8(name));
    Sync();
}

QWidget* TxWizard::page(const QString& name) const {
    const auto it = pages_.find(Utf8(name));
    return it == pages_.end() ? nullptr : it->second;
}

QString TxWizard::currentPageName() const {
    return FromUtf8(control_.CurrentPageName());
}

void TxWizard::setCurrentPage(const QString& name) {
    control_.SetCurrentPage(Utf8(name));
}

void TxWizard::setNextButton(QPushButton* button) {
    // The old button's connections to this wizard are dropped, so only the current button calls
    // next.
    if (next_) disconnect(next_, nullptr, this, nullptr);
    next_ = button;
    if (next_) connect(next_, &QPushButton::clicked, this, &TxWizard::next);
    Sync();
}

void TxWizard::setBackButton(QPushButton* button) {
    if (back_) disconnect(back_, nullptr, this, nullptr);
    back_ = button;
    if (back_) connect(back_, &QPushButton::clicked, this, &TxWizard::back);
    Sync();
}

void TxWizard::setNextButtonCaptions(const QString& next, const QString& finish) {
    control_.nextButtonCap = Utf8(next);
    control_.nextButtonFinCap = Utf8(finish);
    Sync();
}

void TxWizard::setBackButtonCaption(const QString& back) {
    control_.backButtonCap = Utf8(back);
    Sync();
}

void TxWizard::setHeaderLabel(QLabel* label) {
    header_ = label;
    Sync();
}

void TxWizard::setInfoLabel(QLabel* label) {
    info_ = label;
    Sync();
}

void TxWizard::setHeaderCaptions(const QStringList& lines) {
    control_.headerCaptions = Lines(lines);
    Sync();
}

void TxWizard::setInfoCaptions(const QStringList& lines) {
    control_.infoCaptions = Lines(lines);
    Sync();
}

void TxWizard::next() {
    control_.NextClick();
    Sync();
}

void TxWizard::back() {
    control_.BackClick();
    Sync();
}

// Every widget is optional and skipped when unset. The QPointer members become null when their
// widget is deleted.
void TxWizard::Sync() {
    const auto it = pages_.find(control_.CurrentPageName());
    // A current name with no widget leaves the stack on the page it already shows.
    if (it != pages_.end()) stack_->setCurrentWidget(it->second);
    if (next_) next_->setText(FromUtf8(control_.NextCaption()));
    if (back_) {
        back_->setText(FromUtf8(control_.BackCaption()));
        back_->setVisible(control_.BackVisible());
    }
    if (header_) {
        // An empty optional means the page has no line, and the label keeps its old text.
        if (const auto text = control_.HeaderText()) header_->setText(FromUtf8(*text));
    }
    if (info_) {
        if (const auto text = control_.InfoText()) info_->setText(FromUtf8(*text));
    }
}

}  // namespace rendo
