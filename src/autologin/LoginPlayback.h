#pragma once

#include "autologin/PlaybackActions.h"
#include "userdb/clsAutoFillTableType.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

class BrowserWindow;
class frmISPDetails;

// Logging in to the password screen's current service by replaying its recorded steps in a browser window of
// the program. One playback belongs to the password screen; a new launch or test replaces the pending one, and
// a launch for the login page of the pending one starts it again, whole, in its window. A window that was open
// already leaves its page first, so that nothing of that page (a box, a script, its frames) holds the login
// page back or ends the playback. A playback waits for the window's top documents and ends when every action
// step has been played, when the window closes, when the login page it opened fails to load, when the page
// shown belongs to another site, or after a few pages, so a failed login is never tried again and again. The
// user name and password of a network login answer only the site whose request the user answered while it was
// recorded, in the navigation the playback starts.
class LoginPlayback : public QObject {
    Q_OBJECT

public:
    // The most pages of one window a playback fills.
    static constexpr int MaxPages = 3;

    explicit LoginPlayback(QObject* parent = nullptr);
    ~LoginPlayback() override;

    // The playback of the password screen, made on first use; it goes with the screen.
    static LoginPlayback& of(frmISPDetails& screen);

    // The password screen's auto-login button.
    void cmdAutoFillLogon_Click();
    // Plays a recording not yet saved in a new window, with the values the password screen shows.
    void TestLoginPlayback(const QList<clsAutoFillTableType>& steps);

    // The window a playback waits on; null when none is pending.
    BrowserWindow* IEBrowserLoginPlayback() const;
    const QList<clsAutoFillTableType>& AutoLoginSteps() const { return m_steps; }

private:
    // The open window the browser option picks; null when a new one is to be opened.
    BrowserWindow* chooseBrowser(const QString& loginAddress, bool& alreadyOpen) const;
    // reused: the window was open already; unless it shows the login page (alreadyOpen), its page is left
    // before the login page opens.
    bool SetUpLoginBrowser(BrowserWindow* ie, bool alreadyOpen, bool reused);
    // Arms the window with the service's login when the site asks for it itself.
    void armNetworkLogin(BrowserWindow* ie);
    // The reused window's page has gone, or would not go in time: the login page opens.
    void openAfterLeaving();
    void bind(BrowserWindow* ie);
    void release();
    void DocumentComplete(int frame);
    // The navigation the playback started failed.
    void NavigateError();
    // Reads the page now shown and plays the steps on it; the playback ends afterwards when lastPass is set
    // or nothing remains to be played.
    void PlaybackLogin(qint32 fillLevel, bool lastPass);
    void applied(const PlaybackPlan& plan, const QList<PageActionResult>& results, bool lastPass);
    // otherSite: the page just read was another site's.
    void passEnded(bool lastPass, bool otherSite = false);

    QPointer<BrowserWindow> m_browser;
    QList<clsAutoFillTableType> m_steps;
    QUrl m_loginPage;
    int m_pages = 0;
    // Something of the login was written into a page.
    bool m_wrote = false;
    // The login page the playback opened has not loaded yet.
    bool m_navigating = false;
    // The reused window's page is being left; its pages are not the login's.
    bool m_leaving = false;
    // A page is being read and played; a page completed meanwhile waits for it.
    bool m_busy = false;
    bool m_pageWaiting = false;
    // Tells the answers of an ended playback from those of the pending one.
    quint64 m_run = 0;
};

// The fill level a service uses: its own, or the user's default when it keeps 0.
qint32 EffectiveFillLevel();
