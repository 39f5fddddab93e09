#pragma once

#include <QWidget>
#include <functional>

// The two main windows of a session, the password screen and the form filler, are built in later folders;
// the shell reaches them through this interface, which the window class itself implements (window() is the
// object itself, so destroying the window destroys the form). A main window's creation is its load: it sets
// its loaded flag (gPasswordScreenLoaded, gFormFillerLoaded).
class MainForm {
public:
    virtual ~MainForm() = default;

    virtual QWidget& window() = 0;
    // The window's unload handling: it saves its last record numbers (and its position when the user asks
    // for it) unless gSkipRecordsetClose is set, skips its own question while gLoggingOut is set, and clears
    // its loaded flag. The shell destroys the window afterwards.
    virtual void Form_Unload() = 0;
    // Shows or hides the window's task-bar button.
    virtual void setVisibleInTaskBar(bool visible);
};

// The numbers match the screens of SaveScreenCoordinates.
enum class MainWindowId { PasswordScreen = 1, FormFiller = 2 };

// How each main window is made; the registry owns what the factory returns. Registering again replaces
// the earlier factory.
using MainFormFactory = std::function<MainForm*()>;
void RegisterMainFormFactory(MainWindowId id, MainFormFactory factory);

// The window, created (loaded) on first reference. Should the user end the session from a box its load shows,
// the window made is not loaded: it is hidden and deleted once that box has returned.
MainForm& MainWindow(MainWindowId id);
// The window when it is loaded, else null.
MainForm* MainWindowIfLoaded(MainWindowId id);
// Runs the window's unload handling and destroys it once no message box runs (the code that showed one may still
// use the window); nothing when it is not loaded.
void UnloadMainWindow(MainWindowId id);
// Restores the window from minimised or maximised and makes it visible.
void RestoreMainWindow(MainForm& form);
// The same, loading the window first when needed, and brings it to the foreground (raised and active); the window
// shown, or null when the session ended during its load.
MainForm* ShowMainWindow(MainWindowId id);
