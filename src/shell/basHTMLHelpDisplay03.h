#pragma once

#include "shell/HelpWindow.h"

#include <QPointer>

class QWidget;

// Help topics: every window's Help button opens a page of the help compiled into the program, by topic
// number, in the program's help window.

// The help command that shows a topic by its number, and the one that closes the help windows.
constexpr qint32 HH_HELP_CONTEXT = 15;
constexpr qint32 HH_CLOSE_ALL = 18;

// True once the help has been found; until then every request checks for it.
extern bool gHelpFileChecked;
// The help window of the last successful request; null once it has closed.
extern QPointer<HelpWindow> gHelpWindowHandle;

// Shows topic in the help window (the owner only asks; the help window stands on its own, so it stays when
// the owner hides). noContentsWindow 1 leaves out the list of topics. A missing help gives "Help File not
// found at required location:", an unknown topic or command "Unable to open the help file for this topic.".
void ShowHelpTopic(QWidget* owner, qint32 command, qint32 topic, qint16 noContentsWindow);

// Closes the help window when one is open; without one nothing happens.
void CloseAllHelpWindows(QWidget* owner);
