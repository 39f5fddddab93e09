#pragma once

#include "shell/clsStack.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

// The secondary windows of a logged-in session, opened by a fixed identifier (0 to 16):
//   0/1 service editor (insert/edit)   2 user preferences        3 generator options
//   4 unlock dialog (modeless)         5 start-up windows        6 none
//   7 password change                  8/9 identity editor (insert/edit)
//   10 password check for a reason     11 About                  12 print dialog
//   13 recording wizard (modeless)     14 auto-login settings    15 auto-login defaults
//   16 fill dialog (load only)
// Modal windows are pushed on a stack; the main windows lose keep-on-top while one is open.

constexpr qint32 SubFormCount = 17;

// Names of the dynamic properties the manager sets on a new window.
constexpr char ReasonCodeProperty[] = "PWDCheckReasonCode";           // ids 4 (always 1) and 10
constexpr char OpenedFromManagerProperty[] = "OpenedFromOpenFormSub"; // id 11

// How a window of an identifier is made. Windows of later folders register themselves at start-up;
// registering again replaces the earlier factory. A new window is not shown yet: its creation is its load.
using SubFormFactory = std::function<QWidget*()>;
void RegisterSubFormFactory(qint32 formId, SubFormFactory factory);

// The registered window of each identifier; null when not registered.
extern std::array<QPointer<QWidget>, SubFormCount> gSubForms;
// A window that refuses to close while CloseSubForm unloads it sets this, and stays registered.
extern bool gKeepSubFormLoaded;
// The identifiers of the open modal windows, top = the most recent.
clsStack& SubFormStack();

// Opens the window of formId, creating and registering it when it is not registered. pushAndModal 1:
// pushed and shown modal (returns after it has closed); 0: shown modeless, or only created when showIt is
// False. A window already on screen is brought to the front and nothing else changes. Identifiers outside
// 0 to 16 (and 6) show "Form not defined!" and open nothing.
void OpenSubForm(qint32 formId, qint16 pushAndModal, qint32 reasonCode, bool showIt);
// The user's preferences window, modal, as the tray menu and the main windows open it: refused while a login is
// being recorded, and the unlock dialog instead while the session is locked.
void OpenPreferencesSubForm();
// Ends the registration of formId; with unloadIt the window is unloaded (closed) first. A window no longer
// registered is destroyed once it is hidden.
void CloseSubForm(qint32 formId, bool unloadIt);
// The lock: every registered window, the stack's top first, is hidden (a modal one's show then ends).
void HideOpenSubForms();
// The unlock: the stacked windows are shown again, modal, top first.
void ReopenStackedSubForms();
// The log-out: every stacked window, then every other registered one, is unloaded.
void CloseAllSubForms();

// Unloads a window: its close handling runs and may refuse. True when it closed.
bool UnloadForm(QWidget* form);
// Shows a window modal; returns when it is hidden or closed.
void ShowModal(QWidget& form);
