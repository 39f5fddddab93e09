/*
 * Checks a new account password typed twice, comparing the boxes before the length so that a
 * mismatch is reported alone.
 */
#include "shell/AccountPassword.h"

#include "platform/desktop/MsgBox.h"

bool NewPasswordConfirmed(QLineEdit& password, QLineEdit& confirm, const QString& mismatchText,
                          const QString& lengthText) {
    if (password.text() != confirm.text()) {
        MsgBox(mismatchText, mb::Exclamation);
        password.clear();
        confirm.clear();
        return false;
    }
    // A wrong length leaves both boxes filled: 2 or 16 characters are refused, 3 and 15 pass.
    const qsizetype length = password.text().size();
    if (length < MinPasswordLength || length > MaxPasswordLength) {
        MsgBox(lengthText, mb::Exclamation);
        return false;
    }
    return true;
}
