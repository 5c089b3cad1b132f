// What the window system is told about the wizard and its logon: the kind
// of window, the buttons of its frame and the texts it is given.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <vector>

#include "export/ComDataExport.h"
#include "ui/WizardFixture.h"

namespace rendo {
namespace {

using WizardChromeTest = WizardFixture;

TEST_F(WizardChromeTest, TheWizardIsAMainWindowWithACloseBoxOnly) {
    TLinkRoad road(test::DemoInstall::programFile());
    ASSERT_TRUE(road.Start(std::vector<std::string>{}));
    WizardWindow window(road);
    // A dialog would be transient for the application and kept out of the
    // taskbar.
    EXPECT_EQ(window.windowType(), Qt::Window);
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.windowTitle().toStdString(), road.exporter().title);
}

TEST_F(WizardChromeTest, TheLogonNamesTheApplicationTitleAndHidesThePassword) {
    TLinkRoad road(test::DemoInstall::programFile());
    ASSERT_TRUE(road.Start(std::vector<std::string>{}));
    WizardWindow window(road);
    window.show();
    QString prompt;
    QString shown;
    auto logon = test::WhenModal::Of<QDialog>([&](QDialog* box) {
        if (auto* label = box->findChild<QLabel*>("Label1")) prompt = label->text();
        if (auto* password = box->findChild<QLineEdit*>("txtPassword")) {
            password->setFocus();
            QTest::keyClicks(password, "Kanri10");
            shown = password->displayText();
        }
        box->reject();
    });
    ASSERT_FALSE(window.Logon());
    EXPECT_EQ(prompt.toStdString(), road.exporter().title + " を利用するには、");
    EXPECT_EQ(shown, QStringLiteral("*******"));
    EXPECT_EQ(road.Close(), RunOutcome::Cancelled);
}

}  // namespace
}  // namespace rendo
