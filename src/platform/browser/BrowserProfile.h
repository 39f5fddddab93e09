#pragma once

class QWebEngineProfile;

// The profile of every browser window of the program: cookies and site data are kept, as a browser keeps
// them, in the "browser" folder of the program folder (chosen when the first window opens). The profile
// carries the watcher script into every page. It lives until the program ends.
QWebEngineProfile* browserProfile();
