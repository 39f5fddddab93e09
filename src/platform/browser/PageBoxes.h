#pragma once

#include <QString>

class BrowserWindow;

// Which page's box keeps a window's page from answering the program, and how the user is told to answer it.

// The window whose page's box keeps the page of asked from answering now: the window whose confirm or prompt
// holds every page, else asked itself when its page shows an alert; null when there is none.
BrowserWindow* windowWithBox(BrowserWindow* asked);
// "Answer the box in the window "caption" first", the window named by its caption, or by its address when it
// has none.
QString answerBoxFirst(const BrowserWindow& window);
