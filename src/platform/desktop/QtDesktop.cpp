#include "platform/desktop/QtDesktop.h"

#include "base/ProgramFolder.h"
#include "platform/desktop/MsgBox.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

using ButtonList = std::vector<std::pair<QMessageBox::StandardButton, int>>;

ButtonList buttonsFor(int style) {
    switch (style & 7) {
    case mb::OKCancel:
        return {{QMessageBox::Ok, mb::OK}, {QMessageBox::Cancel, mb::Cancel}};
    case mb::AbortRetryIgnore:
        return {{QMessageBox::Abort, mb::Abort}, {QMessageBox::Retry, mb::Retry}, {QMessageBox::Ignore, mb::Ignore}};
    case mb::YesNoCancel:
        return {{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No}, {QMessageBox::Cancel, mb::Cancel}};
    case mb::YesNo:
        return {{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No}};
    case mb::RetryCancel:
        return {{QMessageBox::Retry, mb::Retry}, {QMessageBox::Cancel, mb::Cancel}};
    default:
        return {{QMessageBox::Ok, mb::OK}};
    }
}

QMessageBox::Icon iconFor(int style) {
    switch (style & 0x70) {
    case mb::Critical:
        return QMessageBox::Critical;
    case mb::Question:
        return QMessageBox::Question;
    case mb::Exclamation:
        return QMessageBox::Warning;
    case mb::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int QtDesktop::messageBox(const QString& prompt, int style, const QString& title) {
    QMessageBox box(iconFor(style), title, prompt);
    const ButtonList buttons = buttonsFor(style);
    for (const auto& [button, answer] : buttons)
        box.addButton(button);
    const size_t defaultIndex = std::min<size_t>((style >> 8) & 3, buttons.size() - 1);
    box.setDefaultButton(buttons[defaultIndex].first);
    m_runningBoxes.append(&box);
    const int pressed = box.exec();
    m_runningBoxes.removeOne(&box);
    for (const auto& [button, answer] : buttons)
        if (pressed == button)
            return answer;
    return ClosedBoxAnswer(style);
}

void QtDesktop::endMessageBoxes() {
    // Each box's loop returns once control is back in it, the innermost first.
    for (const QPointer<QMessageBox>& box : m_runningBoxes) {
        if (box)
            box->reject();
    }
}

QString QtDesktop::openFileName(const QString& title) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title);
}

QString QtDesktop::browseForFolder(const QString& title) {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title);
}

void QtDesktop::endProgram() {
    // The immediate end of a program that cannot go on: open databases are left to the process end, as
    // nothing is pending in them. The folder is freed for the next start, and the status says it failed.
    m_instanceLock.reset();
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

bool QtDesktop::addTrayIcon(const QString& tip, std::function<void(int mouseMessage)> onMessage) {
    if (m_tray || !QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    m_tray = new QSystemTrayIcon(icon, qApp);
    m_tray->setToolTip(tip);
    QObject::connect(m_tray, &QSystemTrayIcon::activated, m_tray,
                     [this, onMessage = std::move(onMessage)](QSystemTrayIcon::ActivationReason reason) {
                         int mouseMessage = 0;
                         switch (reason) {
                         case QSystemTrayIcon::Trigger:
                             mouseMessage = TrayLeftButtonUp;
                             break;
                         case QSystemTrayIcon::DoubleClick:
                             mouseMessage = TrayLeftDoubleClick;
                             break;
                         case QSystemTrayIcon::Context:
                             mouseMessage = TrayRightButtonUp;
                             break;
                         default:
                             return;
                         }
                         ++m_trayActivations;
                         onMessage(mouseMessage);
                         if (--m_trayActivations == 0)
                             postAfterTrayActivation();
                     });
    m_tray->show();
    return true;
}

void QtDesktop::removeTrayIcon() {
    const QPointer<QSystemTrayIcon> icon = std::exchange(m_tray, nullptr);
    // Qt goes on delivering the click to the icon after its handler returned.
    afterTrayActivation([icon] { delete icon; });
}

bool QtDesktop::trayIconPresent() const {
    return !m_tray.isNull();
}

void QtDesktop::afterTrayActivation(std::function<void()> work) {
    if (m_trayActivations == 0)
        work();
    else
        m_afterTrayActivation.push_back(std::move(work));
}

void QtDesktop::postAfterTrayActivation() {
    // The click is still being delivered here: the work runs on the loop's next pass, once it is over.
    for (std::function<void()>& work : std::exchange(m_afterTrayActivation, {}))
        QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection);
}

void QtDesktop::popUpMenu(QMenu& menu) {
    menu.exec(QCursor::pos());
}

void QtDesktop::setClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

QString QtDesktop::clipboardText() const {
    return QGuiApplication::clipboard()->text();
}

bool QtDesktop::openUrl(const QString& url) {
    const QUrl address(url, QUrl::StrictMode);
    return address.isValid() && QDesktopServices::openUrl(address);
}

QString QtDesktop::webBrowserProgram() {
    // The launchers Qt hands web addresses to on a Linux desktop, in the order it tries them.
    QStringList candidates{QStringLiteral("xdg-open")};
    for (const char* variable : {"DEFAULT_BROWSER", "BROWSER"})
        candidates.append(qEnvironmentVariable(variable).split(QLatin1Char(':')).value(0));
    for (const QString& candidate : candidates) {
        if (candidate.isEmpty())
            continue;
        const QString path = QStandardPaths::findExecutable(candidate);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

bool QtDesktop::anotherInstanceRunning() {
    if (m_instanceLock)
        return false;
    auto lock = std::make_unique<QLockFile>(programFolder() + QStringLiteral("/Tarvik.lock"));
    // A lock is stale only when its process has gone, however long a running copy has held it.
    lock->setStaleLockTime(0);
    // Every file of the program folder is its owner's alone from its creation.
    const mode_t mask = ::umask(077);
    const bool locked = lock->tryLock(0);
    ::umask(mask);
    if (locked) {
        m_instanceLock = std::move(lock);
        return false;
    }
    return lock->error() == QLockFile::LockFailedError;
}

void QtDesktop::setWindowTopMost(QWidget* window, bool onTop) {
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    // Changing a window flag hides the window.
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible)
        window->show();
}

void QtDesktop::setVisibleInTaskBar(QWidget* window, bool visible) {
    if (!window || (window->windowType() == Qt::Tool) != visible)
        return;
    // Desktops leave tool windows out of the task bar; the window's own kind comes back with its button.
    static constexpr char OwnKind[] = "tarvikWindowKindInTaskBar";
    Qt::WindowType kind = Qt::Tool;
    if (visible) {
        kind = static_cast<Qt::WindowType>(window->property(OwnKind).toInt());
        if (kind == Qt::Widget)
            kind = Qt::Window;
    } else {
        window->setProperty(OwnKind, static_cast<int>(window->windowType()));
    }
    const bool shown = window->isVisible();
    window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | kind);
    if (shown)
        window->show();
}

void QtDesktop::setForegroundWindow(QWidget* window) {
    if (!window)
        return;
    window->raise();
    window->activateWindow();
}

QWidget* QtDesktop::foregroundWindow() const {
    return QApplication::activeWindow();
}

QString QtDesktop::tempDirectory() const {
    return QDir::tempPath() + QLatin1Char('/');
}
