#pragma once

#include <QLineEdit>
#include <QString>

// New account passwords are 3 to 15 characters.
constexpr int MinPasswordLength = 3;
constexpr int MaxPasswordLength = 15;
// An account converted from the first version keeps that version's password, which may be as long as the
// text its master database held: the boxes that check an account's password take this many characters.
constexpr int MaxAccountPasswordLength = 255;

// Whether a new password typed into both boxes may be used. When the boxes differ the user is told
// mismatchText and both are emptied; when its length is outside the limits the user is told lengthText.
bool NewPasswordConfirmed(QLineEdit& password, QLineEdit& confirm, const QString& mismatchText,
                          const QString& lengthText);
