// The one window that shows a message in any of its three forms: the
// standard box, the multi-line box and the list box. Every rule it follows
// (captions, answers, sizes) comes from the core; this only draws.
#pragma once

#include <QDialog>
#include <QList>

#include "controls/Message.h"

class QCheckBox;
class QPushButton;

namespace rendo {

class MessageDialog : public QDialog {
    Q_OBJECT
public:
    MessageDialog(Message message, QWidget* parent);

    // The pressed button and the check box, once the box has closed.
    MessageReply reply() const;
    // The button that answers `result`, or nullptr when none is shown.
    QPushButton* button(int result) const;
    QCheckBox* agreeBox() const { return agree_; }
    const Message& message() const { return message_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

public slots:
    void reject() override;

private:
    struct Shown {
        QPushButton* button;
        int result;
    };
    void BuildStandard();
    void BuildMultiLine();
    void BuildList();
    QPushButton* AddButton(const QString& caption, int result);
    void FollowAgreement();
    bool PressMnemonic(const QString& key);

    Message message_;
    QList<Shown> buttons_;
    QCheckBox* agree_ = nullptr;
    QPushButton* focus_ = nullptr;
    bool escapeDown_ = false;
};

}  // namespace rendo
