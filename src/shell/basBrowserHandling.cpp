#include "shell/basBrowserHandling.h"

#include "platform/browser/ShellWindows.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/MsgBox.h"
#include "shell/SessionState.h"
#include "shell/ShellRoutines.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>
#include <algorithm>

QString gDefaultBrowserPath;

namespace {

const QString NoBrowserFound = QStringLiteral("ERROR");
constexpr qint16 NoBrowser = 6;
// Instance values as the shell reports them: 32 and above found a program.
constexpr qint32 ProgramFound = 32;
constexpr qint32 NoAssociation = 31;

bool isControl(QChar c) {
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

// The address as the browser gets it, fully encoded so that it stays one argument; "" when it is not a
// web address. Blanks around it are dropped; anything else that is not part of an address refuses it.
QString webAddress(const QString& url) {
    qsizetype first = 0;
    qsizetype last = url.size();
    while (first < last && url.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && url.at(last - 1) == QLatin1Char(' '))
        --last;
    const QString text = url.mid(first, last - first);
    if (text.isEmpty() || std::any_of(text.cbegin(), text.cend(), isControl))
        return QString();
    const QUrl address(text, QUrl::TolerantMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        address.host().isEmpty())
        return QString();
    return address.toString(QUrl::FullyEncoded);
}

// Takes the web addresses the program hands to the desktop and opens them in the program's browser windows.
class ProgramBrowserOpener : public QObject {
    Q_OBJECT

public:
    ProgramBrowserOpener() : QObject(QCoreApplication::instance()) {
        for (const QString& scheme : WebSchemes)
            QDesktopServices::setUrlHandler(scheme, this, "openUrl");
    }
    ~ProgramBrowserOpener() override {
        for (const QString& scheme : WebSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

public slots:
    void openUrl(const QUrl& url) {
        ShellWindows::OpenAddress(url.toString(QUrl::FullyEncoded), gCurrentUser.GO_BUTTON_ACTION != 0);
    }

private:
    inline static const QString WebSchemes[] = {QStringLiteral("http"), QStringLiteral("https")};
};

// From the first address on, the program's browser windows take the web addresses the program opens.
void openWebAddressesInProgramBrowser() {
    static const ProgramBrowserOpener* const opener = new ProgramBrowserOpener;
    Q_UNUSED(opener);
}

} // namespace

void OpenURLInBrowser(QWidget* form, const QString& url) {
    openWebAddressesInProgramBrowser();
    const QString address = webAddress(url);
    if (address.isEmpty()) {
        MsgBox(QStringLiteral("Only web addresses beginning with http:// or https:// can be opened in the browser. "
                              "This address was not opened."),
               mb::Exclamation);
        return;
    }
    if (gCurrentUser.GO_BUTTON_ACTION != 0 && gDefaultBrowserPath.isEmpty() &&
        FindDefaultBrowser(gDefaultBrowserPath) == NoBrowser)
        gDefaultBrowserPath = NoBrowserFound;
    if (!desktop().openUrl(address)) {
        MsgBox(QStringLiteral("Unable to open/find a default browser on this system. Please visit, ") + TarvikWebSite +
                   QStringLiteral("."),
               mb::Exclamation);
        return;
    }
    SetWindowNotTopMost(form);
}

qint16 FindDefaultBrowser(QString& path) {
    qint32 hInst = 0;
    path = GetDefaultBrowserPath(hInst);
    return hInst < ProgramFound ? NoBrowser : 0;
}

QString GetDefaultBrowserPath(qint32& hInst) {
    const QString program = desktop().webBrowserProgram();
    hInst = program.isEmpty() ? NoAssociation : ProgramFound;
    return program;
}

QString GetTempDirectory() {
    return desktop().tempDirectory();
}

QString TrimAtNull(const QString& s) {
    const qsizetype nul = s.indexOf(QChar(u'\0'));
    return nul == -1 ? s : s.left(nul);
}

#include "basBrowserHandling.moc"
