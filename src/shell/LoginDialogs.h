#pragma once

#include <QDialog>
#include <functional>

// Dialogs the login window shows modally before anyone logs in that are built elsewhere: the
// installation-wide preferences and the backup window. Their builders register them at start-up.
enum class LoginDialogId { GlobalPrefs, ManageBackups };

using LoginDialogFactory = std::function<QDialog*()>;
void RegisterLoginDialogFactory(LoginDialogId id, LoginDialogFactory factory);

// Creates the dialog, shows it modal and destroys it once it has closed.
void ShowLoginDialog(LoginDialogId id);
