/*
 * Drives the program from outside as a separate process, running xdotool, xprop and xwininfo for
 * each action or question and reading what they print. Window ids travel as decimal strings, the
 * form xdotool uses, so that they can be compared as text. A tool that fails yields an empty
 * string, which the functions above it turn into an empty list, an invalid size or another try.
 * Since the desktop reacts in its own time, actions with a visible result are followed by polling
 * until it shows or the wait runs out.
 */
#include "desktop/RunningProgram.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

namespace {

// Long enough for a start or a log-in on a busy machine.
constexpr int GenerousWait = 30000;
// A tray icon is no larger than its panel.
constexpr int LargestTrayIcon = 64;

// An empty result can mean a failure or a tool that printed nothing; callers can't tell which.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(GenerousWait) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QString();
    // Without the trimming, the line end would make equal ids and titles compare as different.
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

QSize windowSize(const QString& window) {
    const QString shell = Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    const QRegularExpressionMatch width = QRegularExpression(QStringLiteral("WIDTH=(\\d+)")).match(shell);
    const QRegularExpressionMatch height = QRegularExpression(QStringLiteral("HEIGHT=(\\d+)")).match(shell);
    if (!width.hasMatch() || !height.hasMatch())
        return QSize();
    return QSize(width.captured(1).toInt(), height.captured(1).toInt());
}

bool isTrayIcon(const QString& window) {
    const QSize size = windowSize(window);
    // A window that has just gone has an invalid size of -1 by -1, which would pass both limits,
    // hence the check for validity first.
    return size.isValid() && size.width() <= LargestTrayIcon && size.height() <= LargestTrayIcon;
}

} // namespace

QString Xdotool(const QStringList& arguments) {
    return run(QStringLiteral("xdotool"), arguments);
}

QString ActiveWindow() {
    return Xdotool({QStringLiteral("getactivewindow")});
}

QStringList WindowStack() {
    const QString property = run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-notype"),
                                                           QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    QStringList stack;
    const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    // xprop prints hexadecimal ids and xdotool decimal ones: 0x1e00007 becomes "31457287".
    for (const QRegularExpressionMatch& match : id.globalMatch(property))
        stack.append(QString::number(match.captured().toULongLong(nullptr, 16)));
    return stack;
}

QRect WindowFrame(const QString& window) {
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    const auto number = [&](const char* label) {
        // The minus sign is allowed for because a window can start left of or above the screen. A
        // label that isn't found gives 0.
        const QRegularExpression pattern(QString::fromLatin1(label) + QStringLiteral(":\\s*(-?\\d+)"));
        return pattern.match(info).captured(1).toInt();
    };
    const QRect client(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                       number("Height"));
    const QString extents = run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("-notype"),
                                                          QStringLiteral("_NET_FRAME_EXTENTS")});
    QList<int> sides; // left, right, top, bottom
    for (const QRegularExpressionMatch& match :
         QRegularExpression(QStringLiteral("\\d+")).globalMatch(extents.section(QLatin1Char('='), 1)))
        sides.append(match.captured().toInt());
    // A window without the property has no known frame, so its client area stands for the whole.
    if (sides.size() != 4)
        return client;
    // For a client area at (100,130) of 400x300 and extents 2, 2, 28, 2, the frame is at (98,102)
    // and measures 404x330.
    return client.adjusted(-sides[0], -sides[2], sides[1], sides[3]);
}

RunningProgram::RunningProgram(const QString& dataHome) {
    // The rest of the environment is kept, since the program needs DISPLAY to reach the same X
    // server as the tools.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(QStringLiteral(TARVIK_PROGRAM), QStringList());
}

RunningProgram::~RunningProgram() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    // Waiting after the kill makes sure the process is gone before its data folder can be removed.
    m_process.waitForFinished(GenerousWait);
}

QStringList RunningProgram::visibleWindows() const {
    if (m_process.state() != QProcess::Running)
        return {};
    const QString found = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                   QString::number(m_process.processId())});
    // With no window found the output is empty, and a plain split would return one empty id that
    // counts as a window.
    return found.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList RunningProgram::windowsTitled(const QString& title) const {
    QStringList titled;
    for (const QString& window : visibleWindows()) {
        // The title is compared here because xdotool's own name search takes a pattern and would
        // accept longer titles. The size check matters as a tray icon's window can bear the same
        // title.
        if (Xdotool({QStringLiteral("getwindowname"), window}) == title && !isTrayIcon(window))
            titled.append(window);
    }
    return titled;
}

QString RunningProgram::waitForWindow(const QString& title) const {
    QString window;
    const bool shown = QTest::qWaitFor(
        [&] {
            // value(0) gives an empty string for an empty list, so the polling simply goes on.
            window = windowsTitled(title).value(0);
            return !window.isEmpty();
        },
        GenerousWait);
    return shown ? window : QString();
}

QString RunningProgram::waitForTrayIcon() const {
    QString icon;
    const bool shown = QTest::qWaitFor(
        [&] {
            for (const QString& window : visibleWindows()) {
                if (isTrayIcon(window))
                    icon = window;
            }
            return !icon.isEmpty();
        },
        GenerousWait);
    return shown ? icon : QString();
}

bool RunningProgram::activate(const QString& window) {
    // This merely asks the window manager, which may act later, so the result is read back until
    // it agrees.
    Xdotool({QStringLiteral("windowactivate"), window});
    return QTest::qWaitFor([&] { return ActiveWindow() == window; }, GenerousWait);
}

void RunningProgram::type(const QString& text) {
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

void RunningProgram::press(const QStringList& keys) {
    Xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100")} + keys);
}

bool RunningProgram::openTrayMenu() const {
    const QString icon = waitForTrayIcon();
    if (icon.isEmpty())
        return false;
    // The menu is recognised as one more visible window, so the count must be taken before the
    // click: with three windows before, the wait ends at four.
    const qsizetype windowsBefore = visibleWindows().size();
    const QSize size = windowSize(icon);
    // The pointer goes to the icon's centre, in the icon's own coordinates, and button 3 is the
    // right one.
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), icon, QString::number(size.width() / 2),
             QString::number(size.height() / 2), QStringLiteral("click"), QStringLiteral("3")});
    return QTest::qWaitFor([&] { return visibleWindows().size() > windowsBefore; }, GenerousWait);
}

bool RunningProgram::waitForEnd() {
    return m_process.waitForFinished(GenerousWait);
}

int RunningProgram::exitStatus() const {
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}
