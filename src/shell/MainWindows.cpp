#include "shell/MainWindows.h"

#include "base/RuntimeError.h"
#include "platform/desktop/Desktop.h"

#include <QPointer>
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
    slot.form = slot.factory();
    slot.window = &slot.form->window();
    return *slot.form;
}

void UnloadMainWindow(MainWindowId id) {
    MainForm* form = MainWindowIfLoaded(id);
    if (!form)
        return;
    MainWindowSlot& slot = slotOf(id);
    slot.form = nullptr;
    slot.window = nullptr;
    form->Form_Unload();
    QWidget& window = form->window();
    window.hide();
    window.deleteLater();
}

void RestoreMainWindow(MainForm& form) {
    QWidget& window = form.window();
    window.setWindowState(window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    window.show();
}

void ShowMainWindow(MainWindowId id) {
    RestoreMainWindow(MainWindow(id));
}
