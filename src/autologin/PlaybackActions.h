#pragma once

#include "platform/browser/BrowserAddress.h"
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

// The changes that replay the steps not yet played on a page, in step order, and the step each one plays.
struct PlaybackPlan {
    QList<PageAction> actions;
    QList<qsizetype> steps;
};

// Plans the steps not yet played on a page. Only documents of the login page's own site are filled; a
// click is made only at the full-login level. A step whose element was found but whose level asks for
// nothing is marked Actioned at once; the others are marked by MarkPlayed once their change was made. A
// played step is not played again on a later page: a login the site refused is not sent a second time.
PlaybackPlan PlaybackActions(const PageSnapshot& page, QList<clsAutoFillTableType>& steps, qint32 fillLevel,
                             const QUrl& loginPage);

// Marks the steps whose changes the page made; answers how many it made.
qsizetype MarkPlayed(const PlaybackPlan& plan, const QList<PageActionResult>& results,
                     QList<clsAutoFillTableType>& steps);

// True while an action step has not been played on any page yet.
bool StepsRemain(const QList<clsAutoFillTableType>& steps);

// The start step: the first with position 0 and bound to field 0; null when there is none.
const clsAutoFillTableType* StartStep(const QList<clsAutoFillTableType>& steps);

// The start step of a network login keeps the site whose request for the user name and password the user
// answered while it was recorded beside its address, in Field_Name, which a start step leaves empty otherwise:
// the address is the page shown once the login was done, often another site's. Such a start step says so with
// NetworkLoginSiteKept in Field_Element; one recorded before the site was kept, or whose address was changed
// since, leaves Field_Element empty.
inline const QString NetworkLoginSiteKept = QStringLiteral("SITE");

// Keeps the site of the address in the start step; false, leaving the step alone, when the address has none.
bool KeepNetworkLoginSite(clsAutoFillTableType& start, const QUrl& askedAt);
// The site a network login answers: the one kept while it was recorded (empty when that is not an address) or,
// in a start step that keeps none, that of its address.
QUrl NetworkLoginSite(const clsAutoFillTableType& start);
