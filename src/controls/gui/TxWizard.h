// The wizard control: named pages in a stack, moved by a Next and a Back
// button that the owner places. The owner is asked before every forward move
// (nextClicking) and told after every click.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <map>
#include <string>

#include "controls/WizardControl.h"

class QLabel;
class QPushButton;
class QStackedWidget;

namespace rendo {

class TxWizard : public QWidget {
    Q_OBJECT
public:
    explicit TxWizard(QWidget* parent = nullptr);

    // Appends a page under a name; a name already used is ignored.
    void addPage(QWidget* page, const QString& name);
    // Takes a page out of the wizard. The widget stays a hidden child of the
    // wizard, so pointers into it stay valid.
    void removePage(const QString& name);
    QWidget* page(const QString& name) const;
    int pageCount() const { return control_.PageCount(); }
    int currentIndex() const { return control_.CurrentIndex(); }
    QString currentPageName() const;
    // Shows a page without asking the owner.
    void setCurrentPage(const QString& name);

    void setNextButton(QPushButton* button);
    void setBackButton(QPushButton* button);
    void setNextButtonCaptions(const QString& next, const QString& finish);
    void setBackButtonCaption(const QString& back);

    // Optional labels showing a per-page line; a page without a line leaves
    // its label as it is.
    void setHeaderLabel(QLabel* label);
    void setInfoLabel(QLabel* label);
    void setHeaderCaptions(const QStringList& lines);
    void setInfoCaptions(const QStringList& lines);

    const WizardControl& control() const { return control_; }

public slots:
    // What the Next and Back buttons do.
    void next();
    void back();

signals:
    // Before a forward move; set *allow to false to stay.
    void nextClicking(bool* allow);
    // After an allowed Next; final on the last page (nothing moved).
    void nextClicked(bool final);
    void backClicked();
    void pageChanged();

private:
    void Sync();

    WizardControl control_;
    QStackedWidget* stack_;
    std::map<std::string, QWidget*> pages_;
    QPointer<QPushButton> next_;
    QPointer<QPushButton> back_;
    QPointer<QLabel> header_;
    QPointer<QLabel> info_;
};

}  // namespace rendo
