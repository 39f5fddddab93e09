/*
 * Keeps every open window in two lists, one by creation and one by use, which add() and remove()
 * change together. Lookups read these lists, and those meant for reuse pass over windows whose
 * page has another profile. OpenAddress() builds on them to pick a window or create one.
 */
#include "platform/browser/ShellWindows.h"

#include "platform/browser/BrowserAddress.h"
#include "platform/browser/BrowserEngine.h"
#include "platform/browser/BrowserProfile.h"
#include "platform/browser/BrowserWindow.h"

#include <QWebEnginePage>
#include <algorithm>
#include <iterator>

namespace {

struct WindowList {
    QList<BrowserWindow*> inCreationOrder;
    QList<BrowserWindow*> inOrderOfUse; // last used last
};

WindowList& windows() {
    static WindowList list;
    return list;
}

bool ofCurrentProfile(const BrowserWindow* window) {
    return isCurrentBrowserProfile(window->page()->profile());
}

} // namespace

int ShellWindows::Count() {
    return static_cast<int>(windows().inCreationOrder.size());
}

BrowserRef ShellWindows::Item(int index) {
    // An index outside the list, such as -1 or Count(), yields a null pointer here, not an
    // out-of-range access.
    return BrowserRef(windows().inCreationOrder.value(index));
}

QList<BrowserWindow*> ShellWindows::All() {
    return windows().inCreationOrder;
}

QList<BrowserWindow*> ShellWindows::OfCurrentProfile() {
    QList<BrowserWindow*> current;
    std::copy_if(windows().inCreationOrder.cbegin(), windows().inCreationOrder.cend(), std::back_inserter(current),
                 ofCurrentProfile);
    return current;
}

BrowserRef ShellWindows::MostRecentlyUsed() {
    const QList<BrowserWindow*>& used = windows().inOrderOfUse;
    // Searches from the back, where the latest used window stands: with A, B, C in order of use
    // and C in another profile, the result is B.
    const auto last = std::find_if(used.crbegin(), used.crend(), ofCurrentProfile);
    return BrowserRef(last == used.crend() ? nullptr : *last);
}

BrowserWindow* ShellWindows::OpenAddress(const QString& address, bool newWindow) {
    const QUrl url = browsableAddress(address);
    if (url.isEmpty() || url.scheme() == QLatin1String("about"))
        return nullptr;
    // Asked before a window is chosen or created, so a refusal leaves no empty window behind.
    if (!browserCanStart(QStringLiteral("The address %1 was not opened.").arg(url.toString(QUrl::FullyEncoded))))
        return nullptr;
    BrowserWindow* window = newWindow ? nullptr : MostRecentlyUsed().window();
    if (!window)
        window = new BrowserWindow;
    window->Navigate(address);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void ShellWindows::add(BrowserWindow* window) {
    windows().inCreationOrder.append(window);
    windows().inOrderOfUse.append(window);
}

void ShellWindows::remove(BrowserWindow* window) {
    windows().inCreationOrder.removeOne(window);
    windows().inOrderOfUse.removeOne(window);
}

void ShellWindows::used(BrowserWindow* window) {
    // Only a window still listed moves to the end; a call for one already removed does not bring
    // it back.
    if (windows().inOrderOfUse.removeOne(window))
        windows().inOrderOfUse.append(window);
}
