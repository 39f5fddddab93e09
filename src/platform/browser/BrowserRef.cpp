/*
 * Passes requests on to an open window; without one, queues the callback through answerLater, as
 * BrowserWindow does for requests that fail at once.
 */
#include "platform/browser/BrowserRef.h"

#include "platform/browser/AnswerLater.h"

void BrowserRef::readPage(BrowserWindow::SnapshotCallback done) const {
    if (BrowserWindow* open = window())
        open->readPage(std::move(done));
    else
        answerLater([done = std::move(done)] { done(PageReadStatus::WindowClosed, PageSnapshot()); });
}

void BrowserRef::applyActions(const QList<PageAction>& actions, const QUrl& site,
                              BrowserWindow::ActionsCallback done) const {
    if (BrowserWindow* open = window())
        open->applyActions(actions, site, std::move(done));
    else
        answerLater([count = actions.size(), done = std::move(done)] {
            // Holds one default result per action, three for three actions, so results still match
            // actions by index.
            done(PageReadStatus::WindowClosed, QList<PageActionResult>(count));
        });
}
