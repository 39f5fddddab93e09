#pragma once

#include <QList>

class BrowserWindow;
class QDialog;
class QString;
class QWebEngineProfile;

// What a lock, a forgotten session or a change of owner does to the program's browser windows. The
// profiles themselves are BrowserProfile's.

// Cancels the boxes shown over the window's page (the network password dialog, a page's alert, confirm or
// prompt, a file chooser); the boxes returned are still in their loops.
QList<QDialog*> cancelBoxes(BrowserWindow* window);
// Cancels every window's boxes, closes every window, then deletes them and the profiles, the pages before
// their profiles. A window under a running box is deleted only once every box has returned from its loop:
// the code that asked the question still uses the window and its page.
void closeAllWindows(const QList<QWebEngineProfile*>& profiles);
// The same for the windows whose pages are in profile, and the profile.
void closeWindowsOf(QWebEngineProfile* profile);
// Cancels the boxes shown over the window's page; when some still run their loops, the window is deleted once
// they have returned, and true is returned. False when no box runs: the window may go at once.
bool deleteAfterBoxes(BrowserWindow* window);
// The dropped profile over the folder that still waits for its pages to go; null when there is none.
QWebEngineProfile* goingProfileOf(const QString& folder);

// Cancels the boxes of every window, so that nobody answers them for the owner, hides the windows and
// freezes their pages.
void hideAndFreezeWindows();
// Wakes the pages hideAndFreezeWindows froze and shows the windows it hid, as they were.
void wakeFrozenWindows();
// Drops the frozen windows from being woken: they are closing.
void forgetFrozenWindows();
