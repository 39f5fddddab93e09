/*
 * Answers questions about the open browser windows, asking m_windows for a fresh list for each one
 * that needs the windows. Two results stay in the object: the address list, which only grows, and
 * the table of the last forms check. A forms check reads pages one after another: FormsWalk asks
 * for a page, returns, and goes on from that page's callback. The walk holds the table weakly and
 * compares run numbers, so a late answer cannot write into a newer check's results.
 */
#include "records/clsIEURLList.h"

#include "base/VbText.h"
#include "platform/browser/ShellWindows.h"
#include "platform/desktop/MsgBox.h"

#include <QListWidget>
#include <QPointer>

namespace {

const QString WebScheme = QStringLiteral("HTTP://");

bool isFileAddress(const QString& url) {
    return Trim(url).left(5).toUpper() == QLatin1String("FILE:");
}

QString withoutWebScheme(const QString& text) {
    return text.startsWith(WebScheme, Qt::CaseInsensitive) ? text.mid(WebScheme.size()) : text;
}

} // namespace

QList<ListedBrowser> ProgramBrowsers() {
    QList<ListedBrowser> listed;
    for (BrowserWindow* window : ShellWindows::OfCurrentProfile()) {
        const BrowserRef browser(window);
        // The reader captures its own copy of the reference, so it can still be called after this
        // loop and the window pointer are gone.
        listed.append({browser, window->LocationURL(), window->domain(), window->hasDocument(),
                       [browser](BrowserWindow::SnapshotCallback done) { browser.readPage(std::move(done)); }});
    }
    return listed;
}

clsIEURLList::clsIEURLList(OpenBrowsers windows) : m_windows(std::move(windows)) {}

qint32 clsIEURLList::GetURLListCount() const {
    return static_cast<qint32>(m_addresses.size());
}

// The pointer leads into the table, so it must not be kept across a forms check, which clears and
// refills it.
const clsIEURLList::BrowserWithForms* clsIEURLList::entryAt(qint16 n) const {
    const QList<BrowserWithForms>& table = m_forms->table;
    return n >= 0 && n < table.size() ? &table[n] : nullptr;
}

BrowserRef clsIEURLList::AFFGetReferenceToBrowser(qint16 intITemReference) const {
    const BrowserWithForms* entry = entryAt(intITemReference);
    return entry ? entry->browser : BrowserRef();
}

QString clsIEURLList::AFFGetListedAddress(qint16 intITemReference) const {
    const BrowserWithForms* entry = entryAt(intITemReference);
    return entry ? entry->address : QString();
}

// One forms check going through the windows one page at a time.
struct clsIEURLList::FormsWalk : std::enable_shared_from_this<FormsWalk> {
    std::weak_ptr<FormsCheck> check;
    quint64 run = 0;
    QList<ListedBrowser> windows;
    QPointer<QListWidget> list;
    std::function<void()> done;
    // Moved past a window before its page is asked for, so the callback goes on with the following
    // one.
    qsizetype next = 0;

    // False once the list has been dropped or a newer check has started: the walk then ends quietly.
    bool current() const {
        const std::shared_ptr<FormsCheck> owner = check.lock();
        return owner && owner->run == run && list;
    }

    void goOn() {
        while (current() && next < windows.size()) {
            const ListedBrowser& window = windows[next++];
            if (isFileAddress(window.LocationURL) || !window.readPage)
                continue;
            // The captured walk keeps itself alive until the answer comes; the caller's own
            // pointer is gone by then if the answer is late.
            window.readPage([walk = shared_from_this(), window](PageReadStatus status, const PageSnapshot& page) {
                if (walk->current() && status == PageReadStatus::Ok)
                    walk->keep(window, page.document(0));
                // Outside the test, so a page that could not be read is passed over and the check
                // still reaches its end.
                walk->goOn();
            });
            return;
        }
        if (current() && done)
            done();
    }

    void keep(const ListedBrowser& window, const PageDocument* top) {
        if (!top || top->forms.isEmpty())
            return;
        QList<BrowserWithForms>& table = check.lock()->table;
        // Taken before the append, so the number equals the entry's place in the table, 0 for the
        // first.
        const auto n = static_cast<qint16>(table.size());
        const QString url = withoutWebScheme(Trim(window.LocationURL));
        table.append({top->title, url, top->domain, window.browser, n, top->address});
        auto* entry = new QListWidgetItem(url, list);
        entry->setData(Qt::UserRole, n);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(Qt::Unchecked);
    }
};

void clsIEURLList::AFFCheckOpenBrowsersForForms(QListWidget* lsbListBoxToFill, std::function<void()> done) {
    if (!lsbListBoxToFill) {
        MsgBox(QStringLiteral("Error while checking browsers, AF4542jf23."), mb::Critical);
        if (done)
            done();
        return;
    }
    lsbListBoxToFill->clear();
    m_forms->table.clear();
    auto walk = std::make_shared<FormsWalk>();
    walk->check = m_forms;
    // The table object is shared by successive checks; the higher run number is what makes an
    // earlier walk stop.
    walk->run = ++m_forms->run;
    walk->windows = m_windows();
    walk->list = lsbListBoxToFill;
    walk->done = std::move(done);
    // With no window that needs reading, done is called before this returns.
    walk->goOn();
}

void clsIEURLList::GetCurrentURLList(bool WhichList) {
    const auto add = [this](const QString& text) {
        if (!m_addresses.contains(text))
            m_addresses.append(text);
    };
    for (const ListedBrowser& window : m_windows()) {
        if (WhichList) {
            const QString site = Trim(window.domain);
            if (!site.isEmpty())
                add(site);
            continue;
        }
        if (isFileAddress(window.LocationURL))
            continue;
        const QString url = withoutWebScheme(Trim(window.LocationURL));
        QString site = withoutWebScheme(Trim(window.domain));
        bool siteLeftOut = site == url;
        if (!siteLeftOut && !site.isEmpty()) {
            if (!site.endsWith(QLatin1Char('/')))
                site += QLatin1Char('/');
            siteLeftOut = site == url;
        }
        if (!url.isEmpty())
            add(url);
        if (!site.isEmpty() && !siteLeftOut)
            add(site);
    }
}

BrowserRef clsIEURLList::GetLastOpenedBrowser() const {
    const QList<ListedBrowser> windows = m_windows();
    for (auto window = windows.crbegin(); window != windows.crend(); ++window) {
        if (window->hasDocument)
            return window->browser;
    }
    return BrowserRef();
}

QString clsIEURLList::item(qint32 varWhichString) const {
    return varWhichString >= 1 && varWhichString <= m_addresses.size() ? m_addresses[varWhichString - 1] : QString();
}

BrowserRef clsIEURLList::FindBrowserAtURL(const QString& strURLtoFind) const {
    for (const ListedBrowser& window : m_windows()) {
        // Compared as reported, with scheme and letter case, unlike the shortened texts in the
        // address list.
        if (window.LocationURL == strURLtoFind)
            return window.browser;
    }
    return BrowserRef();
}
