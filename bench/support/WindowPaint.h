#pragma once

#include "app/ProgramWindows.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>

// What the cases that time a window until it is painted share. Header only: the program's windows belong to the
// harness, not to the support library the commands link too.
namespace bench {

// Registers the program's windows once for the whole run, as its start does.
inline void registerProgramWindows() {
    static const bool registered = (RegisterProgramWindows(), true);
    (void)registered;
}

// Notes the first paint of a window of the class, from when it is installed or reset.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const char* windowClass) : m_windowClass(windowClass) { qApp->installEventFilter(this); }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    FirstPaint(const FirstPaint&) = delete;
    FirstPaint& operator=(const FirstPaint&) = delete;

    // Runs the events until the window is painted, at most 10 s; whether it was.
    bool wait() const {
        const QDeadlineTimer deadline(10000);
        while (!painted && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        return painted;
    }

    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
            watched->inherits(m_windowClass))
            painted = true;
        return false;
    }

private:
    const char* m_windowClass;
};

} // namespace bench
