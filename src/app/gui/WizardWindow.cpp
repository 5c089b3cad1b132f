#include "app/gui/WizardWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace rendo {

WizardWindow::WizardWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("連動ﾃﾞｰﾀの作成"));
    setFixedSize(677, 439);

    pages_ = new QStackedWidget(this);
    auto* page1 = new QWidget;
    auto* p1 = new QVBoxLayout(page1);
    auto* intro = new QLabel(QStringLiteral("中間ファイルを作成します。"));
    intro->setObjectName("page1Intro");
    p1->addWidget(intro);
    p1->addWidget(new QLabel(QStringLiteral("作成を始めるには[次へ]をクリックしてください。")));
    p1->addStretch();
    pages_->addWidget(page1);

    back_ = new QPushButton(QStringLiteral("< 戻る(&B)"));
    next_ = new QPushButton(QStringLiteral("次へ(&N) >"));
    cancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));
    back_->setEnabled(false);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(back_);
    buttons->addWidget(next_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);
}

}  // namespace rendo
