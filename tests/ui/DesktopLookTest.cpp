// The look the program sets up, on a Japanese desktop: fontconfig then names
// the faces in Japanese ("IPA Pゴシック"), and Qt lists them under those
// names only. The language is chosen when the font database is first read,
// so the cases run in a test process of their own started with it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QProcess>
#include <QWidget>

#include "app/gui/UiSetup.h"
#include "controls/gui/FontFaces.h"
#include "db/gui/TBSDI.h"

namespace rendo {
namespace {

constexpr const char* kInside = "RENDO_JAPANESE_DESKTOP";

// The names fontconfig gives the IPA faces under ja_JP.
const QString kProportional = QStringLiteral("IPA Pゴシック");
const QString kFixed = QStringLiteral("IPAゴシック");

TEST(DesktopLookTest, OnAJapaneseDesktop) {
    if (qEnvironmentVariableIsSet(kInside)) GTEST_SKIP() << "the process started below";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LANG", "ja_JP.UTF-8");
    env.insert("LC_ALL", "ja_JP.UTF-8");
    env.insert(kInside, "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=JapaneseDesktopTest.*"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains("[  SKIPPED ]")) << output.toStdString();
}

class JapaneseDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet(kInside)) GTEST_SKIP() << "runs under ja_JP only";
        ASSERT_TRUE(QFontDatabase::families().contains(kProportional))
            << "fonts-ipafont-gothic, named in Japanese";
    }
};

TEST_F(JapaneseDesktopTest, FacesAreFoundByAnyOfTheirNames) {
    const struct {
        const char* name;
        QString family;
    } cases[] = {
        {"IPAPGothic", kProportional},  {"IPA Pゴシック", kProportional},
        {"ipapgothic", kProportional},  {"IPAGothic", kFixed},
        {"ＭＳ Ｐゴシック", QString()}, {"", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InstalledFamily(QString::fromUtf8(c.name)), c.family);
        EXPECT_EQ(TBSDI::FontInstalled(QString::fromUtf8(c.name)), !c.family.isEmpty());
    }
}

TEST_F(JapaneseDesktopTest, TextsAreDrawnInTheProportionalFace) {
    ApplyDesktopLook();
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), kProportional);
    EXPECT_EQ(QFontInfo(TBSDI::DialogFont()).family(), kProportional);
    EXPECT_EQ(JapaneseFixedFamily(), kFixed);
}

TEST_F(JapaneseDesktopTest, QtsOwnDialogsSpeakJapanese) {
    ApplyDesktopLook();
    const struct {
        const char* context;
        const char* text;
    } cases[] = {
        {"QFileDialog", "Save As"},
        {"QPrintPreviewDialog", "Print Preview"},
        {"QPlatformTheme", "Cancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NE(QCoreApplication::translate(c.context, c.text), QString::fromUtf8(c.text));
    }
}

TEST_F(JapaneseDesktopTest, WindowsCarryTheApplicationsIcon) {
    ApplyDesktopLook();
    QWidget window;
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_FALSE(window.windowIcon().pixmap(32, 32).isNull());
    EXPECT_EQ(window.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

}  // namespace
}  // namespace rendo
