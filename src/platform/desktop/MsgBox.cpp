#include "platform/desktop/MsgBox.h"

#include "platform/desktop/Desktop.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace {

int runningBoxes = 0;
// How many of the running boxes, the outermost first, were ended and have not returned yet.
int endedBoxes = 0;
// Set once an ended box returned, until control is back in the event loop: the code it returned to runs on for
// a session that is over.
bool resumingAfterEnd = false;
// Objects whose deletion waits for the running boxes to return.
QList<QPointer<QObject>> deletedAfterBoxes;

void boxReturned() {
    --runningBoxes;
    if (runningBoxes < endedBoxes) {
        endedBoxes = runningBoxes;
        resumingAfterEnd = true;
    }
    if (runningBoxes > 0)
        return;
    // Posted from the code the outermost box returned to, they are deleted once that code has returned too.
    for (const QPointer<QObject>& object : std::exchange(deletedAfterBoxes, {})) {
        if (object)
            object->deleteLater();
    }
    if (resumingAfterEnd)
        QTimer::singleShot(0, [] { resumingAfterEnd = false; });
}

} // namespace

int MsgBox(const QString& prompt, int style, const QString& title) {
    if (resumingAfterEnd)
        return ClosedBoxAnswer(style);
    ++runningBoxes;
    const int answer = desktop().messageBox(prompt, style, title.isEmpty() ? QStringLiteral("Tarvik") : title);
    boxReturned();
    return answer;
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

void EndRunningMessageBoxes() {
    if (runningBoxes == 0)
        return;
    endedBoxes = runningBoxes;
    desktop().endMessageBoxes();
}

void DeleteWhenMessageBoxesReturn(QObject* object) {
    if (runningBoxes == 0)
        object->deleteLater();
    else
        deletedAfterBoxes.append(object);
}
