#include "app/gui/WizardWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/StartupController.h"
#include "export/ComDataExport.h"
#include "text/Sjis.h"

namespace rendo {

WizardWindow::WizardWindow(StartupController& app, QWidget* parent)
    : QDialog(parent), app_(app) {
    const TComDataExport& exp = *app_.exporter();
    const QString source = QString::fromStdString(SjisToUtf8(exp.sourceProductName));
    const QString target = QString::fromStdString(exp.targetProductName);
    setWindowTitle(QString::fromStdString(exp.title));
    setFixedSize(677, 439);

    pages_ = new QStackedWidget(this);
    auto* page1 = new QWidget;
    page1->setObjectName("page1");
    auto* p1 = new QVBoxLayout(page1);
    if (app_.commandLine().parentMode)
        intro_ = new QLabel(QStringLiteral("『%1』から『%2』へデータの連動をおこないます。")
                                .arg(source, target));
    else
        intro_ = new QLabel(QStringLiteral("『%1』から『%2』へデータを連動させるための\n"
                                           "中間ファイルを作成します。")
                                .arg(source, target));
    intro_->setObjectName("page1Intro");
    instructions_ = new QLabel(QStringLiteral("『%1』が起動している場合は終了してください。\n\n\n"
                                              "作成を始めるには[次へ]をクリックしてください。")
                                   .arg(source));
    instructions_->setObjectName("page1Instructions");
    p1->addWidget(intro_);
    p1->addSpacing(24);
    p1->addWidget(instructions_);
    p1->addStretch();
    pages_->addWidget(page1);

    back_ = new QPushButton(QStringLiteral("< 戻る(&B)"));
    next_ = new QPushButton(QStringLiteral("次へ(&N) >"));
    cancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));
    back_->setEnabled(false);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(back_);
    buttons->addWidget(next_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);
}

void WizardWindow::closeEvent(QCloseEvent* event) {
    // Any close that is not the end of a run is a cancel.
    app_.exitCode = 1;
    event->accept();
}

}  // namespace rendo
