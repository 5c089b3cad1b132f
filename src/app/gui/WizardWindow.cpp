/*
 * Builds the wizard's pages and hands every step to the road controller. TxWizard moves between
 * the named pages; before each move OnNextClicking asks the road's Leave method for that page, and
 * the PageMove it returns decides whether the page changes. The operator's choices reach the road
 * only as they are made or as a page is left, and road data is drawn back only after the page that
 * produces it: the period after the data page, and the summary and preview after the file page
 * (after the period page for a parent program). The closing_ flag is shared by every way of
 * ending. Each path sets it before close(), so closeEvent does not turn an outcome already given
 * into a cancel.
 */
#include "app/gui/WizardWindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/LinkRoad.h"
#include "app/gui/LogonBox.h"
#include "app/gui/PreviewPane.h"
#include "app/gui/UiSetup.h"
#include "controls/FileChooser.h"
#include "controls/Message.h"
#include "controls/gui/AppStyle.h"
#include "controls/gui/FontFaces.h"
#include "controls/gui/TxKikanPanel16.h"
#include "controls/gui/TxWizard.h"
#include "db/DbErrorReport.h"
#include "export/ComDataExport.h"
#include "text/Sjis.h"

namespace rendo {
namespace {

// Expects UTF-8: Shift JIS names go through SjisToUtf8 first, as the source product name does in
// MakePage1.
QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Word wrap keeps long Japanese sentences inside the window's fixed width; the parent is usually
// left null because adding the label to a layout reparents it.
QLabel* Text(const QString& text, QWidget* parent = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

WizardWindow::WizardWindow(TLinkRoad& road, QWidget* parent) : QDialog(parent), road_(road) {
    setWindowTitle(Q(road_.exporter().title));
    // The program's main window: in the taskbar with the application's icon,
    // of a fixed size with a close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(677, 439);
    InstallAppStyle();
    // The database-error reporter's "the program ends": the window closes
    // once its message has been seen, and the run has failed.
    QPointer<WizardWindow> self(this);
    // The reporter may call this at any time, even after the window is gone: the QPointer guards
    // both the call and the queued lambda. The queued connection lets the closing run later, on
    // the window's thread, once the reporter's own code has returned.
    SetTerminateRequest([self] {
        if (!self) return;
        QMetaObject::invokeMethod(
            self,
            [self] {
                // A run already closing (cancelled, finished or failed once) keeps its outcome: a
                // late terminate request does nothing.
                if (!self || self->closing_) return;
                // Fail and closing_ come before close(), so that closeEvent does not record the
                // run as cancelled.
                self->road_.Fail();
                self->closing_ = true;
                // A dialog over the window (the data selection, say) ends
                // with it: nothing goes on once the program ends.
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* dialog = qobject_cast<QDialog*>(widget);
                        dialog && dialog != self && dialog->isVisible())
                        dialog->reject();
                self->close();
            },
            Qt::QueuedConnection);
    });

    back_ = new QPushButton(this);
    next_ = new QPushButton(this);
    cancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    back_->setObjectName("back");
    next_->setObjectName("next");
    cancel_->setObjectName("cancel");
    // Enter presses Next unless a button with autoDefault (select, browse) has the focus.
    next_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, &WizardWindow::OnCancel);

    wizard_ = new TxWizard(this);
    // These names are the strings currentPage() returns and OnNextClicking and OnPageChanged
    // compare against.
    wizard_->addPage(MakePage1(), "page1");
    wizard_->addPage(MakePage2(), "page2");
    wizard_->addPage(MakePage3(), "page3");
    wizard_->addPage(MakePage4(), "page4");
    wizard_->addPage(MakePage5(), "page5");
    // A parent program names the file itself.
    if (road_.parentMode()) wizard_->removePage("page4");
    wizard_->setBackButton(back_);
    wizard_->setNextButton(next_);
    // nextClicking comes before the move and may veto it through its bool pointer; nextClicked
    // comes after an allowed move and tells whether it was the finish.
    connect(wizard_, &TxWizard::nextClicking, this, &WizardWindow::OnNextClicking);
    connect(wizard_, &TxWizard::nextClicked, this, &WizardWindow::OnNextClick);
    connect(wizard_, &TxWizard::pageChanged, this, &WizardWindow::OnPageChanged);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(back_);
    buttons->addWidget(next_);
    buttons->addSpacing(8);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wizard_, 1);
    layout->addLayout(buttons);
    next_->setFocus();
}

QWidget* WizardWindow::MakePage1() {
    const TComDataExport& exp = road_.exporter();
    const QString source = Q(SjisToUtf8(exp.sourceProductName));
    const QString target = Q(exp.targetProductName);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    QLabel* intro;
    if (road_.parentMode())
        intro = Text(
            QStringLiteral("『%1』から『%2』へデータの連動をおこないます。").arg(source, target));
    else
        intro = Text(QStringLiteral("『%1』から『%2』へデータを連動させるための\n"
                                    "中間ファイルを作成します。")
                         .arg(source, target));
    intro->setObjectName("page1Intro");
    QFont bold = intro->font();
    bold.setBold(true);
    intro->setFont(bold);
    auto* instructions = Text(QStringLiteral("『%1』が起動している場合は終了してください。\n\n\n"
                                             "作成を始めるには[次へ]をクリックしてください。")
                                  .arg(source));
    instructions->setObjectName("page1Instructions");
    layout->addWidget(intro);
    layout->addSpacing(24);
    layout->addWidget(instructions);
    layout->addStretch();
    return page;
}

QWidget* WizardWindow::MakePage2() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Text(
        QStringLiteral("連動元となる対象データを「データ選択を開く」ボタンを押して指定します。")));
    select_ = new QPushButton(QStringLiteral("データ選択を開く"));
    select_->setObjectName("selectData");
    // Enter on the focused button presses it, not Next.
    select_->setAutoDefault(true);
    connect(select_, &QPushButton::clicked, this, &WizardWindow::OnSelectData);
    auto* row = new QHBoxLayout;
    row->addWidget(select_);
    row->addStretch();
    layout->addLayout(row);
    dataInfo_ = new QTreeWidget;
    dataInfo_->setObjectName("dataInfo");
    dataInfo_->setColumnCount(2);
    dataInfo_->setHeaderLabels({QStringLiteral("項目"), QStringLiteral("内容")});
    dataInfo_->setRootIsDecorated(false);
    dataInfo_->setSelectionMode(QAbstractItemView::NoSelection);
    dataInfo_->header()->resizeSection(0, 140);
    layout->addWidget(dataInfo_, 1);
    layout->addWidget(Text(QStringLiteral(
        "対象のデータが正しく指定されているか確認し、[次へ]をクリックしてください。")));
    return page;
}

QWidget* WizardWindow::MakePage3() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Text(QStringLiteral("計算条件を指定してください。")));
    auto* period = new QGroupBox(QStringLiteral("計算対象期間"));
    auto* periodLayout = new QHBoxLayout(period);
    // Starts with a fixed start; SetUpPeriod unfixes it only while it places the road's start
    // slot.
    panel_ = new TxKikanPanel16;
    panel_->setObjectName("periodPanel");
    panel_->setFixedSize(248, 22);
    panel_->SetStartFixed(true);
    periodLayout->addWidget(panel_);
    periodLayout->addStretch();
    layout->addWidget(period);

    auto* tax = new QGroupBox(QStringLiteral("消費税計算区分"));
    auto* taxLayout = new QHBoxLayout(tax);
    taxInclusive_ = new QRadioButton(QStringLiteral("税込み"));
    taxExclusive_ = new QRadioButton(QStringLiteral("税抜き"));
    taxInclusive_->setObjectName("taxInclusive");
    taxExclusive_->setObjectName("taxExclusive");
    // Inclusive is shown until SetUpPeriod sets the radio buttons from the road's mode.
    taxInclusive_->setChecked(true);
    auto* group = new QButtonGroup(tax);
    group->addButton(taxInclusive_, TaxModeNumber(TaxMode::Inclusive));
    group->addButton(taxExclusive_, TaxModeNumber(TaxMode::Exclusive));
    // idToggled fires for the button being unchecked as well; only the newly checked id is passed
    // on, and an id TaxModeOfNumber does not know is ignored.
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked) return;
        if (const auto mode = TaxModeOfNumber(id)) road_.SetTaxMode(*mode);
    });
    taxLayout->addWidget(taxInclusive_);
    taxLayout->addSpacing(24);
    taxLayout->addWidget(taxExclusive_);
    taxLayout->addStretch();
    layout->addWidget(tax);
    layout->addStretch();
    layout->addWidget(Text(
        QStringLiteral("計算条件が正しく指定されているか確認し、[次へ]をクリックしてください。")));
    return page;
}

QWidget* WizardWindow::MakePage4() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Text(QStringLiteral("連動先となる『%1』で使用する中間ファイルを指定します。")
                               .arg(Q(road_.exporter().targetProductName))));
    auto* box = new QGroupBox(QStringLiteral("中間ﾌｧｲﾙ"));
    auto* row = new QHBoxLayout(box);
    // Starts with the exporter's link file path; the road checks the text only when page4 is left.
    file_ = new QLineEdit(Q(road_.exporter().linkFilePath));
    file_->setObjectName("linkFile");
    browse_ = new QPushButton(QStringLiteral("参照"));
    browse_->setObjectName("browse");
    browse_->setAutoDefault(true);
    connect(browse_, &QPushButton::clicked, this, &WizardWindow::OnBrowse);
    row->addWidget(file_, 1);
    row->addWidget(browse_);
    layout->addWidget(box);
    layout->addStretch();
    layout->addWidget(Text(QStringLiteral(
        "中間ファイル名が正しく指定されているか確認し、[次へ]をクリックしてください。")));
    return page;
}

QWidget* WizardWindow::MakePage5() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Text(QStringLiteral("以上で設定が完了しました。")));
    layout->addWidget(
        Text(QStringLiteral("内容を確認し、よろしければ[完了]をクリックしてください。")));
    summary_ = new QPlainTextEdit;
    summary_->setObjectName("summary");
    summary_->setReadOnly(true);
    summary_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The summary lines up its colons: a fixed-pitch Japanese face.
    const QString japanese = JapaneseFixedFamily();
    // The Japanese fixed face is tried first, and the system fixed family is the fallback for
    // glyphs it lacks.
    if (!japanese.isEmpty()) fixed.setFamilies({japanese, fixed.family()});
    summary_->setFont(fixed);
    preview_ = new PreviewPane;
    preview_->setObjectName("preview");
    findings_ = new QPlainTextEdit;
    findings_->setObjectName("findings");
    findings_->setReadOnly(true);
    findings_->setLineWrapMode(QPlainTextEdit::NoWrap);
    tabs_ = new QTabWidget;
    tabs_->setObjectName("page5Tabs");
    // The &-letters give Alt+S, Alt+P and Alt+K for the tabs.
    tabs_->addTab(summary_, QStringLiteral("概要(&S)"));
    tabs_->addTab(preview_, QStringLiteral("プレビュー(&P)"));
    tabs_->addTab(findings_, QStringLiteral("検算・差異(&K)"));
    layout->addWidget(tabs_, 1);
    return page;
}

QString WizardWindow::currentPage() const {
    return wizard_->currentPageName();
}

bool WizardWindow::Logon() {
    // The application title is the window's caption.
    TLogonBox box(road_.exporter().title, this);
    const bool loggedOn = box.exec() == QDialog::Accepted;
    // AfterLogon runs only for an accepted logon, because || stops at a refused box.
    if (!loggedOn || !road_.AfterLogon()) {
        // Without the operator's settings the run cannot go on: a failure.
        if (loggedOn)
            road_.Fail();
        else
            road_.Cancel();
        // Set before close() so closeEvent keeps the Fail or Cancel just given.
        closing_ = true;
        close();
        return false;
    }
    ApplyOperatorFont();
    return true;
}

// Pages with no branch here (page1) always move on; a Stay from the road keeps the page and puts
// the focus where the operator must act.
void WizardWindow::OnNextClicking(bool* allow) {
    const QString page = currentPage();
    PageMove move = PageMove::Next;
    if (page == "page2") {
        move = road_.LeaveDataPage();
        if (move == PageMove::Stay)
            select_->setFocus();
        else
            SetUpPeriod();
    } else if (page == "page3") {
        // The tax choice reached the road as it was made.
        road_.SetEndCell(panel_->EndSlot());
        // The end slot is read from the panel only here, when the page is left.
        move = road_.LeavePeriodPage();
        // Page3 is the last before page5 in a parent program, so the summary and preview are built
        // now.
        if (road_.parentMode()) ShowSummary();
    } else if (page == "page4") {
        // toStdString yields UTF-8.
        move = road_.LeaveFilePage(file_->text().toStdString());
        if (move == PageMove::Stay)
            file_->setFocus();
        else
            ShowSummary();
    } else if (page == "page5") {
        // The finish: what the preview found is asked about first.
        move = road_.ConfirmFinish() ? PageMove::Next : PageMove::Stay;
    }
    *allow = move == PageMove::Next;
}

// Only the last page's Next arrives with final true; earlier moves need nothing here.
void WizardWindow::OnNextClick(bool final) {
    if (!final) return;
    // The wait cursor covers the whole Finish and goes once it returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    road_.Finish();
    QApplication::restoreOverrideCursor();
    closing_ = true;
    close();
}

void WizardWindow::OnPageChanged() {
    const QString page = currentPage();
    // The select button gets the focus only while no data has been chosen; with data already
    // listed, the focus stays where the wizard put it.
    if (page == "page2" && dataInfo_->topLevelItemCount() == 0) select_->setFocus();
    if (page == "page3") panel_->setFocus();
    if (page == "page4") file_->setFocus();
}

void WizardWindow::OnSelectData() {
    const SelectionOutcome outcome = road_.SelectData();
    // A refused selection keeps the lines of a data set that is still open, and clears them only
    // when no data set is open any more.
    if (outcome == SelectionOutcome::Accepted)
        FillDataInfo();
    else if (!road_.dataSetOpen())
        dataInfo_->clear();
    // The keys come back here, whatever window the dialog's end activated.
    activateWindow();
    if (dataInfo_->topLevelItemCount() > 0)
        next_->setFocus();
    else
        select_->setFocus();
}

void WizardWindow::FillDataInfo() {
    dataInfo_->clear();
    for (const std::string& line : road_.DataInfoLines()) {
        // Splits at the first '=': "A=B=C" gives "A" and "B=C"; a line with no '=' goes whole into
        // column 0 (substr up to npos), with column 1 empty.
        const auto eq = line.find('=');
        auto* item = new QTreeWidgetItem(dataInfo_);
        item->setText(0, Q(line.substr(0, eq)));
        item->setText(1, eq == std::string::npos ? QString() : Q(line.substr(eq + 1)));
    }
}

void WizardWindow::SetUpPeriod() {
    const CompanyInfoRec& ci = road_.company();
    const SlotPeriod& period = road_.period();
    panel_->Setup(ci.SIME, ci.KAISI, ci.KIMATU, ci.KISHU);
    // The start is unfixed only around SetStartSlot and fixed again, as MakePage3 left it.
    panel_->SetStartFixed(false);
    panel_->SetStartSlot(period.startCell);
    panel_->SetEndSlot(period.endCell);
    panel_->SetStartFixed(true);
    (road_.taxMode() == TaxMode::Exclusive ? taxExclusive_ : taxInclusive_)->setChecked(true);
}

void WizardWindow::ShowSummary() {
    QStringList lines;
    for (const std::string& line : road_.summary()) lines << Q(line);
    summary_->setPlainText(lines.join('\n'));
    // The rows shown belong to the figures the road is about to replace.
    preview_->Clear();
    findings_->clear();
    road_.MakePreview();
    // The keys come back here once the progress window has gone.
    activateWindow();
    preview_->Show(road_.preview(), road_.documentsFolder());
    findings_->setPlainText(FindingsText(road_.preview()));
    // Each rebuild opens on the summary tab.
    tabs_->setCurrentIndex(0);
}

void WizardWindow::OnBrowse() {
    FileChooserRequest request;
    request.title = "中間ﾌｧｲﾙの指定";
    request.startFolder = road_.documentsFolder();
    // Pairs of label and pattern, separated by '|'.
    request.filter = "中間ﾌｧｲﾙ (*.xml)|*.XML|すべてのﾌｧｲﾙ(*.*)|*.*";
    request.defaultExtension = "xml";
    // The chooser gets a preset only when the field names an existing file; a cancelled chooser
    // leaves the field as it was.
    if (QFileInfo(file_->text()).isFile()) request.preset = file_->text().toStdString();
    if (const auto chosen = ChooseSaveFile(request)) file_->setText(Q(*chosen));
    file_->setFocus();
}

void WizardWindow::OnCancel() {
    const int answer = ShowMessage(
        "[キャンセル]"
        "ボタンが押されました。\r連動データの作成ウィザードを終了してもよろしいですか？\r",
        MsgType::Information, Btn::Yes | Btn::No);
    // Any answer but Yes leaves the run and the page as they were.
    if (answer != mrYes) return;
    road_.Cancel();
    closing_ = true;
    close();
}

void WizardWindow::keyPressEvent(QKeyEvent* event) {
    // The dialogs above close on the press of Esc; while it is held, its
    // repeats come here and are not a request to end the run.
    if (event->key() == Qt::Key_Escape && event->isAutoRepeat()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Every reject (Esc, or a reject from outside) goes through the confirmation instead of closing
// the dialog at once.
void WizardWindow::reject() {
    // Esc asks as the cancel button does.
    OnCancel();
}

void WizardWindow::closeEvent(QCloseEvent* event) {
    // The close box ends the run as cancelled; a finish has its own outcome.
    if (!closing_ && !road_.finished()) road_.Cancel();
    closing_ = true;
    event->accept();
}

}  // namespace rendo
