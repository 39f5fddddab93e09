#include "shell/MainWindows.h"

#include "base/RuntimeError.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/MsgBox.h"
#include "shell/SessionState.h"

#include <QPointer>
#include <QScopedValueRollback>
#include <array>

namespace {

struct MainWindowSlot {
    MainFormFactory factory;
    MainForm* form = nullptr;
    QPointer<QWidget> window; // tells whether the form still exists
};

MainWindowSlot& slotOf(MainWindowId id) {
    static std::array<MainWindowSlot, 2> registered;
    return registered[static_cast<int>(id) - 1];
}

// Hides the window and deletes it once no modal loop the window's code runs (a box, a dialog) still runs: that
// code goes on with it when its loop returns.
void drop(QWidget& window) {
    window.hide();
    DeleteWhenModalLoopsReturn(&window);
}

} // namespace

void MainForm::setVisibleInTaskBar(bool visible) {
    desktop().setVisibleInTaskBar(&window(), visible);
}

void RegisterMainFormFactory(MainWindowId id, MainFormFactory factory) {
    slotOf(id).factory = std::move(factory);
}

MainForm* MainWindowIfLoaded(MainWindowId id) {
    MainWindowSlot& slot = slotOf(id);
    return slot.window ? slot.form : nullptr;
}

MainForm& MainWindow(MainWindowId id) {
    if (MainForm* loaded = MainWindowIfLoaded(id))
        return *loaded;
    MainWindowSlot& slot = slotOf(id);
    if (!slot.factory)
        throw RuntimeError(rterr::InvalidProcedureCall, QStringLiteral("No main window is registered"));
    const SessionWatch session;
    MainForm* made = slot.factory();
    if (session.ended()) {
        // The user ended the session from a box the window's load showed: the window belongs to no session, and
        // the record sets it opened belong to a database closed since, so they are only let go.
        const QScopedValueRollback onlyLetGo(gSkipRecordsetClose, true);
        made->Form_Unload();
        drop(made->window());
        return *made;
    }
    slot.form = made;
    slot.window = &made->window();
    return *made;
}

void UnloadMainWindow(MainWindowId id) {
    MainForm* form = MainWindowIfLoaded(id);
    if (!form)
        return;
    MainWindowSlot& slot = slotOf(id);
    slot.form = nullptr;
    slot.window = nullptr;
    form->Form_Unload();
    drop(form->window());
}

void RestoreMainWindow(MainForm& form) {
    QWidget& window = form.window();
    window.setWindowState(window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    window.show();
}

MainForm* ShowMainWindow(MainWindowId id) {
    MainForm& form = MainWindow(id);
    if (MainWindowIfLoaded(id) != &form)
        return nullptr;
    RestoreMainWindow(form);
    // Asked for by the user, it comes over the other windows, the other main window included.
    desktop().setForegroundWindow(&form.window());
    return &form;
}
