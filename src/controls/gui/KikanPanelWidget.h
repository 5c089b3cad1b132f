// The widget of the period panel family: draws the cells of its model and
// hands the pointer, keys and focus to it. It holds no rules of its own.
#pragma once

#include <QColor>
#include <QWidget>
#include <memory>

#include "controls/KikanPanelModel.h"

namespace rendo {

class KikanPanelWidget : public QWidget {
    Q_OBJECT
public:
    ~KikanPanelWidget() override;

    // Lays the fiscal year out: closing day SIME, the data's start KAISI,
    // the year's end KIMATU and start KISHU (day counts). Start and end then
    // stand at the first and last cell that can be chosen.
    void Setup(int sime, int kaisi, int kimatu, int kishu);
    void Setup(const KikanYear& year);

    // Cells 0..15 (Stno, Edno, LastNo): what the wizard carries as start,
    // end and last slot. An end above the last slot is stored as the last.
    void SetStartSlot(int index);
    void SetEndSlot(int index);
    int StartSlot() const { return model_->StartSlot(); }
    int EndSlot() const { return model_->EndSlot(); }
    int LastSlot() const { return model_->LastSlot(); }
    // The balance slot index the start and end cells stand for.
    int StartMonthNo() const { return model_->StartMonthNo(); }
    int EndMonthNo() const { return model_->EndMonthNo(); }

    // The start stays where it stands; the operator moves only the end.
    void SetStartFixed(bool fixed);
    bool StartFixed() const { return model_->StartFixed(); }
    // false: every choice is one cell (and the span collapses to the start).
    void SetKikanMove(bool value);
    bool KikanMove() const { return model_->KikanMove(); }
    void SetKbdMouse(bool value) { model_->SetKbdMouse(value); }
    bool KbdMouse() const { return model_->KbdMouse(); }

    void SetSpanColors(const QColor& back, const QColor& text);
    void SetKakutei(bool mode, int leadingCells);

    const KikanPanelModel& Model() const { return *model_; }
    QSize sizeHint() const override;

signals:
    // After every committed choice: a mouse release, Enter, or leaving the
    // panel while a key choice waits.
    void committed();
    void doubleClicked();

protected:
    KikanPanelWidget(std::unique_ptr<KikanPanelModel> model, QSize size, QWidget* parent);
    KikanPanelModel& MutableModel() { return *model_; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<KikanPanelModel> model_;
    QSize defaultSize_;
};

}  // namespace rendo
