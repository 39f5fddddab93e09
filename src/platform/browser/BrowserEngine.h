#pragma once

class QString;

// Whether the browser engine can start in this process. Started as root with its sandbox on, the engine ends the
// whole program at its first page without a word, so the program asks first.

// True when the engine can start; otherwise tells the user why and what to do, and that what was asked of the
// browser (given as what, such as "The address ... was not opened.") was not done.
bool browserCanStart(const QString& what);
