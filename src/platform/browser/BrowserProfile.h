#pragma once

class QString;
class QWebEngineProfile;

// The profile of every browser window of the program. It carries the watcher script into every page and lives
// until the program ends, ForgetSiteLogins or a change of owner.
//
// Cookies and site data belong to one owner: the logged-in account. Each owner's are kept, as a browser keeps
// them, in a folder of its own under the "browser" folder of the program folder, named by a hash of the owner,
// so that no owner's pages see another's sessions. Without an owner the pages keep nothing on disk.
QWebEngineProfile* browserProfile();

// True when new pages open in profile now. A page of another profile (a locked owner's, a forgotten session's)
// opens no window, and its window is not reused for another address.
bool isCurrentBrowserProfile(const QWebEngineProfile* profile);

// Makes owner ("" for none) the owner of the next profile. A change of owner closes every browser window and
// drops the profile, as ForgetSiteLogins does.
void SetBrowserDataOwner(const QString& owner);

// The folder that keeps owner's cookies and site data, whether it exists or not. Its removal moves it aside to the
// same name with ".removed" added, then deletes that.
QString BrowserDataFolder(const QString& owner);

// Deletes the owner's cookies and site data with their folder; when owner is the current owner, its windows
// close first and the browser has no owner afterwards. False when the folder could not be removed whole.
bool RemoveBrowserData(const QString& owner);

// Forgets the user names and passwords the sites of this session were answered with: the browser keeps
// them for as long as its profile lives and offers no way to drop them, so every browser window is closed
// and the profile goes with them. The next window gets a fresh profile over the same folder. A box a window
// shows (the network password dialog, a page's alert) is cancelled first; such a window, and the profile,
// go once the box's loop has returned.
void ForgetSiteLogins();

// Locks the owner's browser: the boxes of its windows are cancelled, so that nobody answers them for the
// owner, no request of its pages leaves any more, its windows are hidden and their pages frozen. Until
// UnlockBrowser, pages open in a profile of this lock alone, off the record. A change of owner or
// ForgetSiteLogins closes the locked windows instead.
void LockBrowser();
// Closes the windows opened during the lock and drops their profile, then wakes the pages the lock froze and
// shows the windows it hid, as they were; pages open with the owner's data again.
void UnlockBrowser();
