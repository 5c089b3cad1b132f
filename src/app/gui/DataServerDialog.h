// The data-server settings dialog: the server's computer name and where its
// data lie, saved into the settings file's section of the connection mode.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace rendo {

class DataServerDialog : public QDialog {
    Q_OBJECT
public:
    explicit DataServerDialog(QWidget* parent = nullptr);

    QLineEdit* computerNameField() const { return computerName_; }
    QLineEdit* placeField() const { return placePrefix_; }
    QPushButton* browseButton() const { return browse_; }
    QPushButton* okButton() const { return ok_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Browse();
    void Ok();

    QLineEdit* computerName_;
    QPushButton* browse_;
    QLineEdit* placePrefix_;
    QLineEdit* serverFolder_;
    QLineEdit* user_;
    QLineEdit* password_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QLabel* hint_;
};

}  // namespace rendo
