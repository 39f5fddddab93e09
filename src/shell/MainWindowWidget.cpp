/*
 * Connects a main window's Qt events to the rules both main windows share, and builds the window
 * menu. State changes go to FollowMainWindowState, and the close box leads to the derived class's
 * Form_QueryUnload.
 */
#include "shell/MainWindowWidget.h"

#include "shell/MainWindowRules.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>

void MainWindowWidget::setVisibleInTaskBar(bool visible) {
    m_visibleInTaskBar = visible;
    MainForm::setVisibleInTaskBar(visible);
}

QMenu* MainWindowWidget::createMainMenu(const QString& title, const QString& objectName, MainMenuEntries& entries,
                                        const std::function<void(int)>& chosen) {
    auto* menu = new QMenu(title, this);
    menu->setObjectName(objectName);
    const char* const captions[] = {"Help",   "Preferences", nullptr,         "Insert", "Edit",
                                    "Remove", nullptr,       "Lock User Out", "Log Out"};
    for (int index = 0; index < int(entries.size()); ++index) {
        // A null caption makes a separator that still takes up a number, so "Insert" is entry 3,
        // not 2.
        entries[index] = captions[index] ? menu->addAction(QString::fromLatin1(captions[index])) : menu->addSeparator();
        if (captions[index])
            connect(entries[index], &QAction::triggered, this, [chosen, index] { chosen(index); });
    }
    return menu;
}

void MainWindowWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        FollowMainWindowState(*this);
}

void MainWindowWidget::closeEvent(QCloseEvent* event) {
    // Ignored whatever the answer, so Qt does not hide the window itself; an unload through the
    // shell does that.
    event->ignore();
    Form_QueryUnload(qApp->isSavingSession());
}
