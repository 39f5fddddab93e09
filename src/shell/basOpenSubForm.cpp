#include "shell/basOpenSubForm.h"

#include "platform/desktop/MsgBox.h"
#include "shell/MainWindows.h"
#include "shell/SessionState.h"
#include "shell/ShellRoutines.h"
#include "shell/frmLogin.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>

std::array<QPointer<QWidget>, SubFormCount> gSubForms;
bool gKeepSubFormLoaded = false;

namespace {

constexpr qint32 PreferencesWindow = 2;
constexpr qint32 UnlockDialog = 4;
constexpr qint32 NoWindowId = 6;
constexpr qint32 PasswordCheck = 10;
constexpr qint32 AboutWindow = 11;

std::array<SubFormFactory, SubFormCount>& factories() {
    static std::array<SubFormFactory, SubFormCount> registered;
    return registered;
}

bool inRange(qint32 formId) {
    return formId >= 0 && formId < SubFormCount;
}

void formNotDefined() {
    MsgBox(QStringLiteral("Form not defined!"), mb::OKOnly);
}

// The main windows whose keep-on-top a window of that identifier takes away while it is open.
bool dropsPasswordScreenOnTop(qint32 formId) {
    return formId == 0 || formId == 1 || formId == 2 || formId == UnlockDialog || formId == 14;
}

bool dropsFormFillerOnTop(qint32 formId) {
    return formId == 2 || formId == 8 || formId == 9 || formId == 14;
}

void setMainWindowTopMost(MainWindowId id, bool onTop) {
    if (MainForm* form = MainWindowIfLoaded(id))
        SetWindowTopMost(&form->window(), onTop);
}

// Main windows whose keep-on-top box is on get the state back.
void giveKeepOnTopBack() {
    if (gPasswordScreenOnTop)
        setMainWindowTopMost(MainWindowId::PasswordScreen, true);
    if (gFormFillerOnTop)
        setMainWindowTopMost(MainWindowId::FormFiller, true);
}

bool createSubForm(qint32 formId, qint32 reasonCode) {
    const SubFormFactory& factory = factories()[formId];
    if (!factory) {
        formNotDefined();
        return false;
    }
    if (dropsPasswordScreenOnTop(formId) && gPasswordScreenOnTop)
        setMainWindowTopMost(MainWindowId::PasswordScreen, false);
    if (dropsFormFillerOnTop(formId) && gFormFillerOnTop)
        setMainWindowTopMost(MainWindowId::FormFiller, false);
    if (formId == PasswordCheck) {
        if (frmLogin* login = LoginWindowIfLoaded())
            login->LockOutTimer.stop();
    }
    QWidget* form = factory();
    if (formId == UnlockDialog)
        form->setProperty(ReasonCodeProperty, 1);
    else if (formId == PasswordCheck)
        form->setProperty(ReasonCodeProperty, reasonCode);
    else if (formId == AboutWindow)
        form->setProperty(OpenedFromManagerProperty, true);
    gSubForms[formId] = form;
    return true;
}

void bringToFront(QWidget& form) {
    form.raise();
    form.activateWindow();
}

// A window no longer registered is destroyed once closed, after the modal loops its code may still wait in; one
// still on screen goes when the user closes it.
void release(QWidget* form) {
    if (form->isVisible())
        form->setAttribute(Qt::WA_DeleteOnClose);
    else
        DeleteWhenModalLoopsReturn(form);
}

// Ends a modal loop when the window it waits for is hidden or destroyed.
class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop& loop) : m_loop(loop) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            m_loop.quit();
        return false;
    }

private:
    QEventLoop& m_loop;
};

} // namespace

void RegisterSubFormFactory(qint32 formId, SubFormFactory factory) {
    if (inRange(formId) && formId != NoWindowId)
        factories()[formId] = std::move(factory);
}

clsStack& SubFormStack() {
    static clsStack stack;
    return stack;
}

void OpenSubForm(qint32 formId, qint16 pushAndModal, qint32 reasonCode, bool showIt) {
    // The code of a session that ended under one of its windows opens no window of that session.
    if (ResumingEndedSession())
        return;
    if (!inRange(formId) || formId == NoWindowId) {
        formNotDefined();
        return;
    }
    // A window already on screen is only brought to the front: a second modal show of it would be refused,
    // and its ending would then unregister the window that is still open.
    if (QWidget* open = gSubForms[formId]; open && open->isVisible()) {
        bringToFront(*open);
        return;
    }
    if (!gSubForms[formId] && !createSubForm(formId, reasonCode))
        return;
    QPointer<QWidget> form = gSubForms[formId];
    if (pushAndModal != 0)
        SubFormStack().Push(formId);
    if (showIt) {
        if (pushAndModal == 1) {
            ShowModal(*form);
        } else {
            form->show();
            bringToFront(*form);
        }
    }
    // A lock ends the modal show too; the window then stays registered and stacked for the unlock.
    if (pushAndModal == 0 || gSessionLocked != 0)
        return;
    // A log-out while the window was open has closed it and emptied the stack already.
    if (form && gSubForms[formId] == form)
        CloseSubForm(formId, false);
    SubFormStack().Pop();
    if (SubFormStack().IsStackEmpty())
        giveKeepOnTopBack();
}

void OpenPreferencesSubForm() {
    if (gRecordingStatus != 0) {
        MsgBox(QStringLiteral("Cannot change Preference settings whilst Auto Login Recording in process."),
               mb::Information);
    } else if (gSessionLocked != 0) {
        OpenSubForm(UnlockDialog, 0, 0, true);
    } else {
        ResetInactivityTimer();
        OpenSubForm(PreferencesWindow, 1, 0, true);
    }
}

void CloseSubForm(qint32 formId, bool unloadIt) {
    if (!inRange(formId)) {
        formNotDefined();
        return;
    }
    if (formId == PasswordCheck && gCurrentUser.AUTOLOCKOUT) {
        if (frmLogin* login = LoginWindowIfLoaded())
            login->LockOutTimer.start();
    }
    gKeepSubFormLoaded = false;
    const QPointer<QWidget> form = gSubForms[formId];
    if (unloadIt && form)
        UnloadForm(form);
    if (gKeepSubFormLoaded)
        return;
    gSubForms[formId] = nullptr;
    if (form)
        release(form);
}

void HideOpenSubForms() {
    if (const auto top = SubFormStack().QueryStackTop()) {
        if (gSubForms[*top])
            gSubForms[*top]->hide();
    }
    for (const QPointer<QWidget>& form : gSubForms) {
        if (form)
            form->hide();
    }
}

void ReopenStackedSubForms() {
    while (const auto formId = SubFormStack().Pop()) {
        OpenSubForm(*formId, 1, 0, true);
        if (gSessionLocked != 0)
            break;
    }
    giveKeepOnTopBack();
}

void CloseAllSubForms() {
    while (const auto formId = SubFormStack().Pop())
        CloseSubForm(*formId, true);
    for (qint32 formId = 0; formId < SubFormCount; ++formId) {
        if (gSubForms[formId])
            CloseSubForm(formId, true);
    }
}

bool UnloadForm(QWidget* form) {
    return form->close();
}

void ShowModal(QWidget& form) {
    const ModalLoop running;
    if (auto* dialog = qobject_cast<QDialog*>(&form)) {
        dialog->exec();
        return;
    }
    QEventLoop loop;
    HideWatcher watcher(loop);
    const QPointer<QWidget> guard(&form);
    form.installEventFilter(&watcher);
    QObject::connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form.setWindowModality(Qt::ApplicationModal);
    form.show();
    if (form.isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (guard)
        guard->removeEventFilter(&watcher);
}
