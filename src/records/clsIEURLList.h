#pragma once

#include "platform/browser/BrowserRef.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

class QListWidget;

// One open browser window as the window list's users see it at the moment the list is taken.
struct ListedBrowser {
    BrowserRef browser;
    QString LocationURL;
    QString domain;
    bool hasDocument = false;
    // Reads the window's page; a window that has closed answers PageReadStatus::WindowClosed.
    std::function<void(BrowserWindow::SnapshotCallback)> readPage;
};

// The browser windows open at this moment, in the window list's order.
using OpenBrowsers = std::function<QList<ListedBrowser>()>;

// The program's browser windows (ShellWindows).
QList<ListedBrowser> ProgramBrowsers();

// The open browser windows, asked about once and dropped: their addresses and site names, which of them
// show a page with forms, the last opened one and the one at a given address. Each question takes the
// window list anew. Where a page must be read, the answer comes later, through a callback.
class clsIEURLList {
public:
    explicit clsIEURLList(OpenBrowsers windows = ProgramBrowsers);

    // Number of entries of the address list (0 before any fill).
    qint32 GetURLListCount() const;
    // The window of an entry of the last forms check (the list box entry's item data); an empty reference
    // when there is no such entry.
    BrowserRef AFFGetReferenceToBrowser(qint16 intITemReference) const;
    // The address of the top document an entry of the last forms check showed when it was listed; "" when
    // there is no such entry.
    QString AFFGetListedAddress(qint16 intITemReference) const;
    // Lists, in the list box and the table behind it, every window whose page holds a form; the list box
    // is emptied first and done is called when every window has been looked at. A window that closes
    // before its page has been read is left out.
    void AFFCheckOpenBrowsersForForms(QListWidget* lsbListBoxToFill, std::function<void()> done);
    // Adds to the address list the windows' site names (true) or their addresses and site roots (false).
    void GetCurrentURLList(bool WhichList);
    // The last listed window that shows a document, or an empty reference.
    BrowserRef GetLastOpenedBrowser() const;
    // An entry of the address list from position 1; "" when there is none.
    QString item(qint32 varWhichString) const;
    // The first window whose address is exactly strURLtoFind, or an empty reference.
    BrowserRef FindBrowserAtURL(const QString& strURLtoFind) const;

private:
    // One window of the last forms check.
    struct BrowserWithForms {
        QString Title;
        QString URL;
        QString domain;
        BrowserRef browser;
        qint16 index = 0;
        QString address; // the top document's, as read
    };
    // What a forms check still running needs; a new check or the end of this object ends the old one.
    struct FormsCheck {
        QList<BrowserWithForms> table;
        quint64 run = 0;
    };

    struct FormsWalk;

    // An entry of the last forms check, or null when there is no such entry.
    const BrowserWithForms* entryAt(qint16 n) const;

    OpenBrowsers m_windows;
    QStringList m_addresses;
    std::shared_ptr<FormsCheck> m_forms = std::make_shared<FormsCheck>();
};
