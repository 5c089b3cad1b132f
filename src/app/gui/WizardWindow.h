// The wizard window: the system's only window.
#pragma once

#include <QDialog>

class QStackedWidget;
class QPushButton;

namespace rendo {

class WizardWindow : public QDialog {
    Q_OBJECT
public:
    explicit WizardWindow(QWidget* parent = nullptr);

private:
    QStackedWidget* pages_;
    QPushButton* back_;
    QPushButton* next_;
    QPushButton* cancel_;
};

}  // namespace rendo
