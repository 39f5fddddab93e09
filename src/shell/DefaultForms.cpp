#include "shell/DefaultForms.h"

#include "shell/PreferenceForms.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmAbout.h"
#include "shell/frmPwdCheck.h"
#include "shell/standins/StandInDialog.h"

namespace {

void registerStandIn(qint32 formId, const QString& title) {
    RegisterSubFormFactory(formId, [title] { return NewStandInDialog(title); });
}

} // namespace

void RegisterDefaultForms() {
    RegisterSubFormFactory(4, [] { return new frmPwdCheck; });
    RegisterSubFormFactory(10, [] { return new frmPwdCheck; });
    RegisterSubFormFactory(11, [] { return new frmAbout; });
    RegisterPreferenceForms();

    registerStandIn(13, QStringLiteral("Tarvik - Auto Login Wizard"));
    registerStandIn(14, QStringLiteral("Tarvik - Auto Login Settings"));
    registerStandIn(15, QStringLiteral("Tarvik - Auto Login Defaults"));
}
