#include "platform/desktop/MsgBox.h"

#include "platform/desktop/Desktop.h"

int MsgBox(const QString& prompt, int style, const QString& title) {
    return desktop().messageBox(prompt, style, title.isEmpty() ? QStringLiteral("Tarvik") : title);
}
