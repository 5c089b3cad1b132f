// The base of every secondary dialog: it draws in the operator's dialog
// font, shows the focused control's hint in a hint area, closes on an Esc
// that no control took,
// drops input queued before it appeared, turns the input method off when it
// closes, reads "支店" as "施設" for medical corporations, places itself on
// the screen and keeps per-dialog values for the operator.
//
// Create it with new: unless keepOnClose is set, it deletes itself once it
// has closed (deleteLater), so a dialog on the stack would be freed twice.
#pragma once

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QString>

#include <memory>

class QLabel;
class QTableView;
class QWidget;

namespace rendo {

class TGamenKeyValue;

class TBSDI : public QDialog {
    Q_OBJECT
public:
    explicit TBSDI(QWidget* parent = nullptr);
    ~TBSDI() override;

    // The label that shows the hint of the focused control (see HintOf).
    void setHintTarget(QLabel* target) { hintTarget_ = target; }
    QLabel* hintTarget() const { return hintTarget_; }

    // Hidden instead of freed when it closes.
    bool keepOnClose() const { return keepOnClose_; }
    void setKeepOnClose(bool keep) { keepOnClose_ = keep; }

    // Set until the dialog clears it at the end of its first run; a dialog
    // placed again afterwards keeps the place it was left at.
    bool firstPlacement() const { return firstPlacement_; }
    void setFirstPlacement(bool first) { firstPlacement_ = first; }

    // Users may not resize a dialog, unless it says so before its first show.
    void setFixedBorder(bool fixed) { fixedBorder_ = fixed; }

    // kPlaceOverMainWindow (2): centred over the main window (the parent's
    // window) when it shows; anything else: centred on the screen.
    void PlaceWindow(int kind);

    // The per-dialog screen values, under the operator of the dialog's
    // creation. Names are component names; values are shown texts.
    QString FukugenValue(const QString& name);
    void HozonValue(const QString& name, const QString& value);
    // screenValues from and to the value stored under objectName().
    void RestoreScreenValues();
    void SaveScreenValues();
    QString screenValues;

    // The hint of a control: its "hint" property when set, else its tool tip.
    // A hint "short|long" pops up whole but shows only "long" in the area.
    static QString HintOf(const QWidget* control);
    static void ShowFocusHint(const QWidget* control, QLabel* target);

    // The operator's dialog font when it is installed here, else a Japanese
    // font of the base size.
    static QFont DialogFont();
    // Whether a font family is installed here.
    static bool FontInstalled(const QString& family);

    // Lets a field take only single-byte input: no input method.
    static void SetInputMethodOff(QWidget* field);

protected:
    // Runs once per instance, after the base's first-show work.
    virtual void FormShow() {}
    // Runs when the dialog closes, before it hides (and is freed).
    virtual void FormClose() {}

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    void done(int result) override;

private:
    bool EscCloses(const QKeyEvent* event) const;
    void RecordLayout();
    void ScaleToDialogFont();
    void FlushQueuedInput();

    QLabel* hintTarget_ = nullptr;
    // The control in which the input method is converting: its Esc is the
    // conversion's.
    QPointer<QWidget> composingIn_;
    QMetaObject::Connection focusWatch_;
    bool keepOnClose_ = false;
    bool firstPlacement_ = true;
    bool shownOnce_ = false;
    bool fixedBorder_ = true;
    bool showHints_ = false;
    std::unique_ptr<TGamenKeyValue> store_;
};

// Colours a grid as the operator set them: mode 1 draws every row alike,
// any other mode alternates the two row colours.
void ApplyGridColors(QTableView* grid, int mode);

}  // namespace rendo
