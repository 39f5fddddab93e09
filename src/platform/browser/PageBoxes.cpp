/*
 * Finds the window whose box must be answered before a page can reply, and words the message for
 * the user; a box holding every page comes before the asked window's own.
 */
#include "platform/browser/PageBoxes.h"

#include "platform/browser/BrowserPage.h"
#include "platform/browser/BrowserWindow.h"

BrowserWindow* windowWithBox(BrowserWindow* asked) {
    if (const BrowserPage* holding = BrowserPage::holdingEveryPage())
        return holding->window();
    return asked && asked->page()->showsBox() ? asked : nullptr;
}

QString answerBoxFirst(const BrowserWindow& window) {
    QString name = window.windowTitle();
    if (name.isEmpty())
        name = window.LocationURL();
    return QStringLiteral("Answer the box in the window \"%1\" first").arg(name);
}
