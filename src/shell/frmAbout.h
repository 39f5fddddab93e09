#pragma once

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

// The About window: the version, the credits and where to find updates. Opened modeless by the login
// window, or as sub-window 11 by the sub-window manager, which sets the dynamic property
// "OpenedFromOpenFormSub" to true.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* lblVersion;
    QPlainTextEdit* Text1;
    QPlainTextEdit* Text2;
    QPlainTextEdit* Text3;
    QLabel* Image3;
    QPushButton* cmdGoTarvikWebSite;
    QPushButton* cmdGoQuenbarWebSite;
    QPushButton* cmdDone;

    // The maker's graphics web site.
    static const QString QuenbarWebSite;

    bool OpenedFromOpenFormSub() const;

    void Form_Load();
    void cmdGoTarvikWebSite_Click();
    void cmdGoQuenbarWebSite_Click();
    void cmdDone_Click();
    void Form_Unload();

    // Closing, by the Done button, the window's close button or Escape, unloads the window.
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;
};
