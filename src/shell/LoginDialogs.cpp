/*
 * Keeps one factory for each dialog id and runs it at every showing, so no dialog is kept between
 * showings.
 */
#include "shell/LoginDialogs.h"

#include <array>
#include <memory>

namespace {

LoginDialogFactory& factoryOf(LoginDialogId id) {
    static std::array<LoginDialogFactory, 2> factories;
    return factories[static_cast<int>(id)];
}

} // namespace

void RegisterLoginDialogFactory(LoginDialogId id, LoginDialogFactory factory) {
    factoryOf(id) = std::move(factory);
}

void ShowLoginDialog(LoginDialogId id) {
    const LoginDialogFactory& factory = factoryOf(id);
    // An id with no factory registered shows nothing.
    if (!factory)
        return;
    std::unique_ptr<QDialog> dialog(factory());
    dialog->exec();
}
