// The wizard control over real buttons, clicked as the operator would.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "controls/gui/TxWizard.h"

namespace rendo {
namespace {

// Texts the wizard gives its buttons; the next button takes the finish text on the last page.
const QString kNext = QString::fromUtf8("次へ(&N) >");
const QString kFinish = QString::fromUtf8("完了(&F)");
const QString kBack = QString::fromUtf8("< 戻る(&B)");

// Four pages but only three header captions, so the last page has no caption of its own.
class TxWizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window_);
        wizard_ = new TxWizard(&window_);
        header_ = new QLabel(&window_);
        back_ = new QPushButton(&window_);
        next_ = new QPushButton(&window_);
        layout->addWidget(header_);
        layout->addWidget(wizard_);
        layout->addWidget(back_);
        layout->addWidget(next_);
        // Each page is a label whose text is its own name, which Shown relies on.
        for (const char* name : {"page1", "page2", "page3", "page4"}) {
            wizard_->addPage(new QLabel(name), name);
        }
        wizard_->setHeaderLabel(header_);
        wizard_->setHeaderCaptions({"one", "two", "three"});
        wizard_->setNextButton(next_);
        wizard_->setBackButton(back_);
        AnswerNextClicking();
        window_.show();
    }

    // The wizard asks through nextClicking whether a step may go ahead; the answer is allow_, so a
    // test refuses the step by clearing it.
    void AnswerNextClicking() {
        QObject::connect(wizard_, &TxWizard::nextClicking,
                         [this](bool* allow) { *allow = allow_; });
    }

    void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // The cast holds because every page is a QLabel.
    QString Shown() const {
        return static_cast<QLabel*>(wizard_->page(wizard_->currentPageName()))->text();
    }

    QWidget window_;
    TxWizard* wizard_ = nullptr;
    QLabel* header_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* next_ = nullptr;
    bool allow_ = true;
};

// Three clicks go from page1 to page4, each sending nextClicked with false; a fourth click on the
// last page stays there and sends true.
TEST_F(TxWizardTest, ButtonsWalkThePages) {
    QSignalSpy clicked(wizard_, &TxWizard::nextClicked);
    QSignalSpy backClicked(wizard_, &TxWizard::backClicked);
    EXPECT_EQ(next_->text(), kNext);
    EXPECT_EQ(back_->text(), kBack);
    EXPECT_TRUE(back_->isHidden());
    EXPECT_EQ(header_->text(), "one");

    Click(next_);
    EXPECT_EQ(wizard_->currentPageName(), "page2");
    EXPECT_EQ(Shown(), "page2");
    EXPECT_FALSE(back_->isHidden());
    EXPECT_EQ(header_->text(), "two");
    Click(next_);
    Click(next_);
    EXPECT_EQ(Shown(), "page4");
    EXPECT_EQ(next_->text(), kFinish);
    // No header line for the last page: the label keeps the last one.
    EXPECT_EQ(header_->text(), "three");
    ASSERT_EQ(clicked.count(), 3);
    EXPECT_FALSE(clicked.last().at(0).toBool());

    Click(next_);
    EXPECT_EQ(Shown(), "page4");
    EXPECT_TRUE(clicked.last().at(0).toBool());

    // Each back click moves one page; on page1 the back button is hidden again.
    Click(back_);
    EXPECT_EQ(Shown(), "page3");
    EXPECT_EQ(next_->text(), kNext);
    Click(back_);
    Click(back_);
    EXPECT_EQ(Shown(), "page1");
    EXPECT_TRUE(back_->isHidden());
    EXPECT_EQ(backClicked.count(), 3);
}

TEST_F(TxWizardTest, RefusedNextLeavesEverythingAsItWas) {
    // The first click is made before the spies exist, so they count only the refused click.
    Click(next_);
    QSignalSpy clicked(wizard_, &TxWizard::nextClicked);
    QSignalSpy changed(wizard_, &TxWizard::pageChanged);
    allow_ = false;
    Click(next_);
    EXPECT_EQ(Shown(), "page2");
    EXPECT_EQ(next_->text(), kNext);
    EXPECT_FALSE(back_->isHidden());
    EXPECT_EQ(header_->text(), "two");
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(changed.count(), 0);
}

// The removed page is hidden but not deleted; stepping skips it, so two clicks reach page4, now
// the page after page2.
TEST_F(TxWizardTest, RemovedPageIsSkippedAndStaysAlive) {
    QPointer<QWidget> removed = wizard_->page("page3");
    wizard_->removePage("page3");
    ASSERT_FALSE(removed.isNull());
    EXPECT_FALSE(removed->isVisible());
    EXPECT_EQ(wizard_->page("page3"), nullptr);
    Click(next_);
    Click(next_);
    EXPECT_EQ(Shown(), "page4");
    EXPECT_EQ(next_->text(), kFinish);
}

// Jumping to a page sends pageChanged once and sets the buttons as stepping there would.
TEST_F(TxWizardTest, ShowingAPageDirectly) {
    QSignalSpy changed(wizard_, &TxWizard::pageChanged);
    wizard_->setCurrentPage("page4");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(Shown(), "page4");
    EXPECT_EQ(next_->text(), kFinish);
    EXPECT_FALSE(back_->isHidden());
}

}  // namespace
}  // namespace rendo
