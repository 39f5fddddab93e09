#include "platform/desktop/MsgBox.h"

#include "platform/desktop/Desktop.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace {

int runningLoops = 0;
// How many of the running loops, the outermost first, were ended and have not returned yet.
int endedLoops = 0;
// Set once an ended loop returned, until control is back in the event loop: the code it returned to runs on for
// a session that is over.
bool resumingAfterEnd = false;
// Objects whose deletion waits for the running loops to return.
QList<QPointer<QObject>> deletedAfterLoops;

} // namespace

ModalLoop::ModalLoop() {
    ++runningLoops;
}

ModalLoop::~ModalLoop() {
    --runningLoops;
    if (runningLoops < endedLoops) {
        endedLoops = runningLoops;
        resumingAfterEnd = true;
    }
    if (runningLoops > 0)
        return;
    // Posted from the code the outermost loop returned to, they are deleted once that code has returned too.
    for (const QPointer<QObject>& object : std::exchange(deletedAfterLoops, {})) {
        if (object)
            object->deleteLater();
    }
    if (resumingAfterEnd)
        QTimer::singleShot(0, [] { resumingAfterEnd = false; });
}

int MsgBox(const QString& prompt, int style, const QString& title) {
    if (resumingAfterEnd)
        return ClosedBoxAnswer(style);
    const ModalLoop loop;
    return desktop().messageBox(prompt, style, title.isEmpty() ? QStringLiteral("Tarvik") : title);
}

int ClosedBoxAnswer(int style) {
    switch (style & 7) {
    case mb::OKOnly:
        return mb::OK;
    case mb::AbortRetryIgnore:
        return mb::Ignore;
    case mb::YesNo:
        return mb::No;
    default:
        return mb::Cancel;
    }
}

void EndRunningModalLoops() {
    if (runningLoops == 0)
        return;
    endedLoops = runningLoops;
    desktop().endMessageBoxes();
}

bool ResumingEndedSession() {
    return resumingAfterEnd;
}

void DeleteWhenModalLoopsReturn(QObject* object) {
    if (runningLoops == 0)
        object->deleteLater();
    else
        deletedAfterLoops.append(object);
}
