#pragma once

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

// The program itself, started as a user starts it, with its data in a folder of the test's, and driven through the
// X server as a user drives it: the pointer and the keyboard of xdotool on its real windows and its tray icon.
// Windows are named by their X window ids.
class RunningProgram {
public:
    // Starts the program with XDG_DATA_HOME at dataHome (its program folder is dataHome/Tarvik).
    explicit RunningProgram(const QString& dataHome);
    // Kills the program when it still runs.
    ~RunningProgram();

    // The program's visible windows titled exactly title, its tray icon left out.
    QStringList windowsTitled(const QString& title) const;
    // The first such window once one shows; "" after a generous wait.
    QString waitForWindow(const QString& title) const;
    // The program's tray icon once it shows; "" after a generous wait.
    QString waitForTrayIcon() const;

    // Makes the window the active one, as a click on its title bar does; false when it does not become active.
    static bool activate(const QString& window);
    // Types text, then presses each key of keys (xdotool key names), to the window that has the keyboard.
    static void type(const QString& text);
    static void press(const QStringList& keys);
    // Right-clicks the tray icon, as a user opening its menu does, and waits for the menu to show.
    bool openTrayMenu() const;

    // Waits for the program to end; false when it still runs after a generous wait.
    bool waitForEnd();
    // How it ended: its exit status, or -1 when a signal ended it.
    int exitStatus() const;

private:
    QStringList visibleWindows() const;

    QProcess m_process;
};

// What xdotool prints for these arguments, trimmed; "" when it fails.
QString Xdotool(const QStringList& arguments);
// The X server's active window, as an id.
QString ActiveWindow();
// The window's frame on the screen, title bar and borders included.
QRect WindowFrame(const QString& window);
// The managed windows from the bottom of the stack to its top, as ids.
QStringList WindowStack();
