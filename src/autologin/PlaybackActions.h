#pragma once

#include "platform/browser/PageSnapshot.h"
#include "userdb/clsAutoFillTableType.h"

#include <QList>
#include <QString>
#include <QUrl>

// Fill levels of a service: open the login page only, fill it, or fill it and press its login button.
namespace filllevel {
constexpr qint32 OpenOnly = 1;
constexpr qint32 Fill = 2;
constexpr qint32 FullLogin = 4;
} // namespace filllevel

// True when both addresses belong to the same site: scheme, host and port.
bool sameOrigin(const QUrl& a, const QUrl& b);

// The changes that replay the steps not yet played on a page, in step order. Only documents of the login
// page's own site are filled; a click is made only at the full-login level. Every step whose element was
// found is marked Actioned, also when its level asked for nothing, and is not played again on a later page:
// a login the site refused is not sent a second time.
QList<PageAction> PlaybackActions(const PageSnapshot& page, QList<clsAutoFillTableType>& steps, qint32 fillLevel,
                                  const QUrl& loginPage);

// True while an action step has not been played on any page yet.
bool StepsRemain(const QList<clsAutoFillTableType>& steps);

// The start step: the first with position 0 and bound to field 0; null when there is none.
const clsAutoFillTableType* StartStep(const QList<clsAutoFillTableType>& steps);

// The login address with the user name and password written in front of its host, unescaped, as a user
// would type it. Playback never navigates to it: it answers the site's password request instead.
QString BuildNetworkLoginURL(const QString& url, const QString& userName, const QString& password);
