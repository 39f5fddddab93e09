#include "platform/desktop/QtDesktop.h"

#include "platform/desktop/MsgBox.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using ButtonList = std::vector<std::pair<QMessageBox::StandardButton, int>>;

ButtonList buttonsFor(int style) {
    switch (style & 7) {
    case mb::OKCancel:
        return {{QMessageBox::Ok, mb::OK}, {QMessageBox::Cancel, mb::Cancel}};
    case mb::AbortRetryIgnore:
        return {{QMessageBox::Abort, mb::Abort}, {QMessageBox::Retry, mb::Retry}, {QMessageBox::Ignore, mb::Ignore}};
    case mb::YesNoCancel:
        return {{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No}, {QMessageBox::Cancel, mb::Cancel}};
    case mb::YesNo:
        return {{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No}};
    case mb::RetryCancel:
        return {{QMessageBox::Retry, mb::Retry}, {QMessageBox::Cancel, mb::Cancel}};
    default:
        return {{QMessageBox::Ok, mb::OK}};
    }
}

QMessageBox::Icon iconFor(int style) {
    switch (style & 0x70) {
    case mb::Critical:
        return QMessageBox::Critical;
    case mb::Question:
        return QMessageBox::Question;
    case mb::Exclamation:
        return QMessageBox::Warning;
    case mb::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The answer a box gives when closed without a button: Cancel where there is one, else the only button.
int escapeAnswer(const ButtonList& buttons) {
    for (const auto& [button, answer] : buttons)
        if (answer == mb::Cancel)
            return answer;
    return buttons.size() == 1 ? buttons.front().second : buttons.back().second;
}

} // namespace

int QtDesktop::messageBox(const QString& prompt, int style, const QString& title) {
    QMessageBox box(iconFor(style), title, prompt);
    const ButtonList buttons = buttonsFor(style);
    for (const auto& [button, answer] : buttons)
        box.addButton(button);
    const size_t defaultIndex = std::min<size_t>((style >> 8) & 3, buttons.size() - 1);
    box.setDefaultButton(buttons[defaultIndex].first);
    const int pressed = box.exec();
    for (const auto& [button, answer] : buttons)
        if (pressed == button)
            return answer;
    return escapeAnswer(buttons);
}

QString QtDesktop::openFileName(const QString& title) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title);
}

QString QtDesktop::browseForFolder(const QString& title) {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title);
}

void QtDesktop::endProgram() {
    // The immediate end: open databases are left to the process end, as nothing is pending in them.
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}
