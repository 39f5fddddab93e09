#pragma once

#include <QCoreApplication>
#include <functional>

// Runs an answer from the event loop, so that no caller is called back during its own request.
inline void answerLater(std::function<void()> answer) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [answer = std::move(answer)] { answer(); }, Qt::QueuedConnection);
}
