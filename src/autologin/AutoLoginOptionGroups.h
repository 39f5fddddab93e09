#pragma once

#include <QGroupBox>
#include <QRadioButton>
#include <array>

class QDialog;
class QLabel;
class QPushButton;

// The option buttons and pictures the two auto-login settings dialogs share.

// Browser options 1 to 4 (the values 1, 2, 4, 8) and, withDefault, button 0 for "use the default"; the
// caption of button 4 differs between the dialogs.
std::array<QRadioButton*, 5> BrowserOptionButtons(QGroupBox* frame, bool withDefault, const char* fourthCaption);
// Fill options 1 to 3 (the values 1, 2, 4) and, withDefault, button 0 for "use the default".
std::array<QRadioButton*, 4> FillOptionButtons(QGroupBox* frame, bool withDefault);

// Ticks the button of index, when there is one.
template <size_t N> void tickOption(const std::array<QRadioButton*, N>& buttons, int index) {
    if (index >= 0 && static_cast<size_t>(index) < N && buttons[static_cast<size_t>(index)])
        buttons[static_cast<size_t>(index)]->setChecked(true);
}

// The program icon and the pictures of OK, Cancel, Help and the dialog's logo.
void SetSettingsPictures(QDialog& dialog, QPushButton* ok, QPushButton* cancel, QPushButton* help, QLabel* logo);

// Opens a help topic of the auto-login settings.
void ShowAutoLoginHelp(qint32 topic);
