// Every page of the wizard, the logon box and the selection drawn with the
// demo books. With RENDO_SCREENSHOT_DIR set (scripts/screenshots.sh) the
// pictures are saved there for the README.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QTableView>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/gui/PreviewPane.h"
#include "ui/ScreenPicture.h"
#include "ui/WizardFixture.h"

namespace rendo {
namespace {

// Draws the widget; saved under name when a folder is given.
void Picture(QWidget* widget, const char* name) {
    QApplication::processEvents();
    const QPixmap pixmap = widget->grab();
    EXPECT_FALSE(pixmap.isNull()) << name;
    EXPECT_GT(pixmap.width(), 100) << name;
    test::SavePicture(widget, name);
}

using WizardScreensTest = WizardFixture;

TEST_F(WizardScreensTest, EveryPageDraws) {
    TLinkRoad road(test::DemoInstall::programFile());
    ASSERT_TRUE(road.Start(std::vector<std::string>{}));
    WizardWindow window(road);
    window.show();
    auto logon = test::WhenModal::Of<QDialog>([](QDialog* box) {
        Picture(box, "logon");
        box->reject();
    });
    ASSERT_FALSE(window.Logon());
    EXPECT_EQ(road.Close(), RunOutcome::Cancelled);

    // Again, logged on this time.
    TLinkRoad second(test::DemoInstall::programFile());
    ASSERT_TRUE(second.Start(std::vector<std::string>{}));
    WizardWindow wizard(second);
    wizard.show();
    LogOn(wizard);
    Picture(&wizard, "wizard-page1");
    Next(wizard);
    auto selection = test::WhenModal::Of<TDataSentakuBox>([](TDataSentakuBox* box) {
        Picture(box, "selection");
        box->reject();
    });
    wizard.selectButton()->click();
    Choose(wizard, inst.data("0001"));
    Picture(&wizard, "wizard-page2");
    Next(wizard);
    Picture(&wizard, "wizard-page3");
    Next(wizard);
    wizard.fileField()->setText(QStringLiteral("link.xml"));
    Picture(&wizard, "wizard-page4");
    Next(wizard);
    EXPECT_EQ(wizard.currentPage(), "page5");
    Picture(&wizard, "wizard-page5");
    wizard.page5Tabs()->setCurrentWidget(wizard.previewPane());
    wizard.previewPane()->table()->selectRow(2);
    Picture(&wizard, "wizard-preview");
    rec.setNextAnswer(mrYes);
    wizard.cancelButton()->click();
    EXPECT_EQ(second.Close(), RunOutcome::Cancelled);
}

}  // namespace
}  // namespace rendo
