// The wizard window: the system's only window.
#pragma once

#include <QDialog>

class QStackedWidget;
class QPushButton;
class QLabel;

namespace rendo {

class StartupController;

class WizardWindow : public QDialog {
    Q_OBJECT
public:
    explicit WizardWindow(StartupController& app, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    StartupController& app_;
    QStackedWidget* pages_;
    QLabel* intro_;
    QLabel* instructions_;
    QPushButton* back_;
    QPushButton* next_;
    QPushButton* cancel_;
};

}  // namespace rendo
