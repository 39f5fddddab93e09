#include "platform/desktop/MsgBox.h"

#include "platform/desktop/Desktop.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QScopedValueRollback>
#include <utility>

namespace {

int runningBoxes = 0;
// Objects whose deletion waits for the running boxes to return.
QList<QPointer<QObject>> deletedAfterBoxes;

} // namespace

int MsgBox(const QString& prompt, int style, const QString& title) {
    int answer = 0;
    {
        const QScopedValueRollback running(runningBoxes, runningBoxes + 1);
        answer = desktop().messageBox(prompt, style, title.isEmpty() ? QStringLiteral("Tarvik") : title);
    }
    if (runningBoxes == 0) {
        // Posted from the code the outermost box returned to, they are deleted once that code has returned too.
        for (const QPointer<QObject>& object : std::exchange(deletedAfterBoxes, {})) {
            if (object)
                object->deleteLater();
        }
    }
    return answer;
}

bool MessageBoxRunning() {
    return runningBoxes > 0;
}

void EndRunningMessageBoxes() {
    if (runningBoxes > 0)
        desktop().endMessageBoxes();
}

void DeleteWhenMessageBoxesReturn(QObject* object) {
    if (runningBoxes == 0)
        object->deleteLater();
    else
        deletedAfterBoxes.append(object);
}
