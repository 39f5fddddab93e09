#pragma once

#include "platform/browser/BrowserRef.h"

#include <QList>

// The program's open browser windows in the order they were created: the stand-in of the desktop's list
// of browser windows. A window enters it when it is created and leaves it when it closes.
class ShellWindows {
public:
    static int Count();
    // The window at a position from 0; an empty reference when there is none.
    static BrowserRef Item(int index);
    // Every window, in creation order.
    static QList<BrowserWindow*> All();
    // The windows whose pages open in the current profile, in creation order: a window of a locked or
    // forgotten session is not the program's to use for another address or login.
    static QList<BrowserWindow*> OfCurrentProfile();
    // The window of the current profile the user or the program used last (activated, or told to go
    // somewhere); an empty reference when there is none.
    static BrowserRef MostRecentlyUsed();

    // Opens a web address (http or https) in a new window, or in the most recently used one (a new one
    // when there is none), and shows that window in front; null, and nothing opens, for any other address,
    // or when the browser cannot start (the user is told why).
    static BrowserWindow* OpenAddress(const QString& address, bool newWindow);

private:
    friend class BrowserWindow;
    static void add(BrowserWindow* window);
    static void remove(BrowserWindow* window);
    static void used(BrowserWindow* window);
};
