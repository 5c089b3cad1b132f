// The save-file dialog: what it opens with and what it gives back.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "WhenModal.h"
#include "controls/gui/QtFileChooser.h"
#include "support/TestSupport.h"

namespace rendo {
namespace {

using test::WhenModal;

// Each case installs a QtFileChooser and the destructor puts the previous chooser back, so
// ChooseSaveFile runs through the real Qt dialog. The request names a folder under the case's
// temporary directory.
class FileChooserDialogTest : public ::testing::Test {
protected:
    FileChooserDialogTest() : previous_(SetFileChooser(&chooser_)) {
        request_.title = "中間ﾌｧｲﾙの指定";
        request_.startFolder = dir_.str();
        // The filter pairs a label with a pattern, separated by bars, giving two entries.
        request_.filter = "中間ﾌｧｲﾙ (*.xml)|*.XML|すべてのﾌｧｲﾙ(*.*)|*.*";
        request_.defaultExtension = "xml";
    }
    ~FileChooserDialogTest() override { SetFileChooser(previous_); }

    QtFileChooser chooser_;
    IFileChooser* previous_;
    test::TempDir dir_;
    FileChooserRequest request_;
};

// Types a name into the dialog's file field and presses its accept button.
void Accept(QFileDialog* dialog, const QString& name) {
    // Both object names belong to Qt's widget-based file dialog. If either is not found, the
    // ASSERT ends Accept.
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->button(QDialogButtonBox::Save), Qt::LeftButton);
}

TEST_F(FileChooserDialogTest, OpensWithTheRequestAndAddsTheDefaultSuffix) {
    QString title, folder, filterShown;
    QStringList filters;
    bool confirms = true;
    WhenModal when([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        folder = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        // confirms records whether overwrite confirmation is on. The first case expects it to be
        // off.
        confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        // If the combo is absent, filterShown stays empty and the check on it fails.
        if (auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            filterShown = combo->currentText();
        // The name is given without a suffix, so the chooser is expected to add defaultExtension,
        // giving rendo.xml in the start folder.
        Accept(dialog, QStringLiteral("rendo"));
    });
    const auto chosen = ChooseSaveFile(request_);
    EXPECT_EQ(chosen, std::optional<std::string>((dir_ / "rendo.xml").string()));
    EXPECT_EQ(title, QString::fromUtf8("中間ﾌｧｲﾙの指定"));
    EXPECT_EQ(folder, QString::fromStdString(dir_.str()));
    ASSERT_EQ(filters.size(), 2);
    EXPECT_EQ(filterShown.trimmed(), QString::fromUtf8("中間ﾌｧｲﾙ (*.xml)"));
    EXPECT_FALSE(confirms);
}

// The file already exists, but no overwrite question appears, because the handler answers only one
// modal dialog. The existing path comes back unchanged.
TEST_F(FileChooserDialogTest, AnExistingFileIsKeptWithoutAQuestion) {
    const auto existing = dir_ / "old.xml";
    test::WriteFileBytes(existing, "x");
    WhenModal when(
        [&](QWidget* w) { Accept(qobject_cast<QFileDialog*>(w), QStringLiteral("old.xml")); });
    EXPECT_EQ(ChooseSaveFile(request_), std::optional<std::string>(existing.string()));
}

TEST_F(FileChooserDialogTest, PresetOnlyWhenItExists) {
    struct Case {
        bool exists;
        QString expectedName;
    };
    const Case cases[] = {{true, QStringLiteral("preset.xml")}, {false, QString()}};
    for (const auto& c : cases) {
        const auto sub = dir_ / "sub";
        const auto preset = sub / "preset.xml";
        // The sub folder is cleared each round, so the preset written in the first round is gone
        // in the second.
        std::filesystem::remove_all(sub);
        if (c.exists) test::WriteFileBytes(preset, "x");
        request_.preset = preset.string();
        QString name;
        WhenModal when([&](QWidget* w) {
            auto* edit = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (edit) name = edit->text();
            // Closing the dialog cancels it, so ChooseSaveFile returns nullopt. The field's text
            // was captured before the close.
            w->close();
        });
        EXPECT_EQ(ChooseSaveFile(request_), std::nullopt) << c.exists;
        EXPECT_EQ(name, c.expectedName) << c.exists;
    }
}

// Example: the pattern "*.XML" becomes "(*.XML *.xml)" after the kept label, while "*.*" appears
// once because its lower-case form is the same.
TEST(FileChooserFilters, LabelsKeepTheirTextAndPatternsTakeBothCases) {
    EXPECT_EQ(QtNameFilters("中間ﾌｧｲﾙ (*.xml)|*.XML|すべて|*.*"),
              (QStringList{QString::fromUtf8("中間ﾌｧｲﾙ (*.xml) (*.XML *.xml)"),
                           QString::fromUtf8("すべて (*.*)")}));
}

}  // namespace
}  // namespace rendo
