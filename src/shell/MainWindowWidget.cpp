#include "shell/MainWindowWidget.h"

#include "shell/MainWindowRules.h"

#include <QCloseEvent>
#include <QGuiApplication>

void MainWindowWidget::setVisibleInTaskBar(bool visible) {
    m_visibleInTaskBar = visible;
    MainForm::setVisibleInTaskBar(visible);
}

void MainWindowWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        FollowMainWindowState(*this);
}

void MainWindowWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    Form_QueryUnload(qApp->isSavingSession());
}
