#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// The password re-entry dialog: unlocks a locked session (reason 1, sub-window 4) or confirms an action
// for its caller (sub-window 10); the caller reads gPasswordCheckResult. Eight wrong passwords end the session.
class frmPwdCheck : public QDialog {
    Q_OBJECT
    Q_PROPERTY(qint32 PWDCheckReasonCode READ PWDCheckReasonCode WRITE setPWDCheckReasonCode)

public:
    // The number of wrong passwords that ends the session.
    static constexpr qint16 MaxAttempts = 8;

    explicit frmPwdCheck(QWidget* parent = nullptr);

    qint32 PWDCheckReasonCode() const { return m_reasonCode; }
    void setPWDCheckReasonCode(qint32 ReasonCode) { m_reasonCode = ReasonCode; }

    bool VisibleInTaskBar() const;
    void setVisibleInTaskBar(bool bVisible);

    QLabel* Label2;
    QGroupBox* Frame1;
    QLabel* Label4;
    QLabel* lblUser;
    QLabel* Label3;
    QLineEdit* txtPassword;
    QPlainTextEdit* txtReason;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdExitApplication;
    QLabel* ImageFormLogo;

    // Runs before the first show after the window was created or unloaded.
    void Form_Load();
    void Form_Activate();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdExitApplication_Click();

    bool accepted() const { return m_accepted; }
    qint16 attempts() const { return m_attempts; }

    void setVisible(bool visible) override;
    // The Escape key: as Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowReasonText();
    void StartDeferredLogOut();
    // The dialog's own unload: its handlers close it through here.
    void unload();
    void Form_Unload();
    // Whether an accepted password is to be stored for logging in without typing.
    bool storesPassword() const;
    // The typed password fits the column that stores it.
    bool passwordFitsStore() const;

    qint32 m_reasonCode = 0;
    bool m_loaded = false;
    bool m_unloading = false;
    bool m_visibleInTaskBar = true;
    bool m_accepted = false;
    qint16 m_attempts = 0;
};
