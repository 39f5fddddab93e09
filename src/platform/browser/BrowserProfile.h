#pragma once

class QWebEngineProfile;

// The profile of every browser window of the program: cookies and site data are kept, as a browser keeps
// them, in the "browser" folder of the program folder (chosen when the profile is made). The profile
// carries the watcher script into every page. It lives until the program ends or ForgetSiteLogins.
QWebEngineProfile* browserProfile();

// Forgets the user names and passwords the sites of this session were answered with: the browser keeps
// them for as long as its profile lives and offers no way to drop them, so every browser window is closed
// and the profile goes with them. The next window gets a fresh profile over the same folder.
void ForgetSiteLogins();
