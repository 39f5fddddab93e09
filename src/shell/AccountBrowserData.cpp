#include "shell/AccountBrowserData.h"

#include "platform/browser/BrowserProfile.h"
#include "storage/UserAccountRecord.h"

#include <QString>

namespace {

// A name holds no control character, so the line break keeps the two parts apart.
QString browserDataOwner(const UserAccountRecord& account) {
    return account.USERNAME + QLatin1Char('\n') + QString::number(account.Date_Created_or_Imported, 'g', 17);
}

} // namespace

void UseAccountBrowserData(const UserAccountRecord& account) {
    SetBrowserDataOwner(browserDataOwner(account));
}

QString AccountBrowserDataFolder(const UserAccountRecord& account) {
    return BrowserDataFolder(browserDataOwner(account));
}

bool RemoveAccountBrowserData(const UserAccountRecord& account) {
    return RemoveBrowserData(browserDataOwner(account));
}
