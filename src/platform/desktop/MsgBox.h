#pragma once

#include <QString>

class QObject;

// Message-box styles: buttons + icon + default button, as the callers pass them.
namespace mb {
constexpr int OKOnly = 0;
constexpr int OKCancel = 1;
constexpr int AbortRetryIgnore = 2;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
constexpr int RetryCancel = 5;
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;
constexpr int DefaultButton2 = 256;
constexpr int DefaultButton3 = 512;

// Answers.
constexpr int OK = 1;
constexpr int Cancel = 2;
constexpr int Abort = 3;
constexpr int Retry = 4;
constexpr int Ignore = 5;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace mb

// Shows a modal message box and returns the button pressed. The title defaults to "Tarvik".
int MsgBox(const QString& prompt, int style = mb::OKOnly, const QString& title = QString());

// What a box closed without a button answers: Cancel where it has one, else its only or last button.
int ClosedBoxAnswer(int style);

// A modal loop that the code of a window runs and waits in: a message box, a dialog's exec, a progress window's
// handling of the events that came meanwhile. Made around the loop, so that the user's ending of the session from
// inside it is seen: every loop counts alike.
class ModalLoop {
public:
    ModalLoop();
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;
};

// Ends every running modal loop as far as the desktop can: message boxes as if the user had closed them; the
// windows of the other loops are closed by their owners. Ending the session does this first, so that nobody
// answers a box of the account after it. The code each loop returns to runs on for a session that is over:
// until it is back in the event loop, ResumingEndedSession is true, and the boxes it asks for are not shown and
// answer as closed.
void EndRunningModalLoops();
bool ResumingEndedSession();

// Deletes object once every modal loop running now has returned to the code that runs it; on the next pass of
// the event loop when none runs. That code may go on with the object and what it holds before it stops.
void DeleteWhenModalLoopsReturn(QObject* object);
