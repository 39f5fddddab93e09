#pragma once

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// What every window of database maintenance shares: the program's icon, the picture beside its heading,
// and a Help button that opens the window's help topic.
class MaintenanceDialog : public QDialog {
    Q_OBJECT

public:
    QLabel* ImageFormImage;
    QPushButton* cmdHelp;

    void cmdHelp_Click();

protected:
    MaintenanceDialog(const QString& title, qint32 helpTopic, QWidget* parent);

    // The topic the Help button opens.
    virtual qint32 helpTopic() const { return m_helpTopic; }

    // The picture and the heading on one line.
    QHBoxLayout* headingRow(QLabel* heading);

private:
    qint32 m_helpTopic;
};

// A text box with its Browse button beside it.
QHBoxLayout* browseRow(QLineEdit* box, QPushButton* browse);

// A text box the user reads but does not edit.
QLineEdit* readOnlyBox(const QString& text = QString());

// Puts the folder the user picks into box; a cancelled choice leaves it as it was.
void chooseFolderInto(QLineEdit& box);

// A label whose text wraps, for the explanations the windows open with.
QLabel* explanation(const QString& text);

// The Open dialog of the windows that ask for a file. FileName keeps the last file chosen: a cancelled
// dialog leaves it as it was.
struct CommonDialog {
    QString FileName;
    void ShowOpen();
};

// Fills an account combo box with the accounts of the master database, none of them chosen yet.
void FillAccountCombo(QComboBox& combo);
