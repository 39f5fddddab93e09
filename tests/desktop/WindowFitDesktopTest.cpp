#include "desktop/DesktopFixture.h"

#include "app/ProgramWindows.h"
#include "formfill/frmAutoFiller.h"
#include "maintenance/frmManageBackups.h"
#include "platform/browser/BrowserWindow.h"
#include "platform/browser/ShellWindows.h"
#include "platform/desktop/QtDesktop.h"
#include "records/frmISPDetails.h"
#include "shell/MainWindows.h"
#include "shell/SessionState.h"
#include "shell/ShellFixture.h"
#include "shell/basHTMLHelpDisplay03.h"
#include "shell/basOpenSubForm.h"
#include "shell/frmPMPref.h"
#include "support/TestHttpServer.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <ostream>

namespace {

constexpr qint16 FormFillerOnly = 1;
constexpr qint16 PasswordScreenOnly = 2;
constexpr qint16 LargeLayout = 3;
constexpr qint32 WizardFormId = 13;

const QString Alice = QStringLiteral("alice");
const QString AlicePassword = QStringLiteral("Wonder-1");

// The free area's top left corner, where a window stored at the top of the screen had its frame.
QPoint freeAreaTop() {
    return QGuiApplication::primaryScreen()->availableGeometry().topLeft();
}

frmISPDetails& passwordScreen() {
    return dynamic_cast<frmISPDetails&>(MainWindow(MainWindowId::PasswordScreen).window());
}

frmAutoFiller& formFiller() {
    return dynamic_cast<frmAutoFiller&>(MainWindow(MainWindowId::FormFiller).window());
}

// The main window that id names, framed and active, as a person finds it before a click on one of its buttons.
void activeMainWindow(MainWindowId id) {
    ShowMainWindow(id);
    QWidget& window = MainWindow(id).window();
    EXPECT_TRUE(WaitUntilFramed(window));
    userinput::activate(window);
}

// Checks the modal window that a click on button opens, each page of its tabs (when given) in turn, runs then
// while it is open, and ends it.
void expectModalInReach(QAbstractButton& button, const QString& name,
                        const std::function<QTabWidget*(QWidget&)>& tabs = {},
                        const std::function<void(QWidget&)>& then = {}) {
    bool checked = false;
    whenModal([&] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr) << name.toStdString();
        ExpectInReachOnDesktop(*window, name, tabs ? tabs(*window) : nullptr);
        if (then)
            then(*window);
        checked = true;
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->QDialog::done(QDialog::Rejected);
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(checked) << name.toStdString() << " did not open";
}

// A window of the program, opened as the program opens it, on the desktop of the test.
struct WindowCase {
    const char* name;
    // Alice's preferences before she logs in; none when the window opens before any log-in.
    std::function<void(UserPreferences&)> preferences;
    // Opens the window after the log-in (or the start-up) and checks it.
    std::function<void()> openAndCheck;
};

void largeScreenStoredAt(UserPreferences& prefs, QPoint stored) {
    prefs.WINDOWS_AT_STARTUP = PasswordScreenOnly;
    prefs.PWD_WINDOW_SIZE_AT_STARTUP = LargeLayout;
    prefs.MAIN_SCREEN_X = qint16(stored.x());
    prefs.MAIN_SCREEN_Y = qint16(stored.y());
}

const WindowCase windowCases[] = {
    {"FormFillerAtLogIn", [](UserPreferences& prefs) { prefs.WINDOWS_AT_STARTUP = FormFillerOnly; },
     [] { ExpectInReachOnDesktop(formFiller(), QStringLiteral("form filler")); }},
    {"LargePasswordScreenStoredAtTheTop",
     [](UserPreferences& prefs) { largeScreenStoredAt(prefs, freeAreaTop() + QPoint(1, 0)); },
     [] {
         ExpectInReachOnDesktop(passwordScreen(), QStringLiteral("large password screen"));
         // A stored position is where the frame's top left corner was.
         EXPECT_EQ(passwordScreen().frameGeometry().top(), freeAreaTop().y());
     }},
    {"PasswordScreenGrownToLargeAtTheTop",
     [](UserPreferences& prefs) {
         largeScreenStoredAt(prefs, freeAreaTop());
         prefs.PWD_WINDOW_SIZE_AT_STARTUP = LargeLayout - 1;
     },
     [] {
         activeMainWindow(MainWindowId::PasswordScreen);
         QTest::mouseClick(passwordScreen().cmdMinimise, Qt::LeftButton);
         ExpectInReachOnDesktop(passwordScreen(), QStringLiteral("password screen grown to large"));
         expectModalInReach(*passwordScreen().cmdInsert, QStringLiteral("large service editor"));
     }},
    {"LargePasswordScreenStoredUnderThePanel",
     [](UserPreferences& prefs) {
         largeScreenStoredAt(prefs, {1, 1});
     },
     [] { ExpectInReachOnDesktop(passwordScreen(), QStringLiteral("large password screen")); }},
    {"LargeServiceEditorAtTheTop",
     [](UserPreferences& prefs) {
         largeScreenStoredAt(prefs, {1, 1});
     },
     [] {
         activeMainWindow(MainWindowId::PasswordScreen);
         expectModalInReach(*passwordScreen().cmdInsert, QStringLiteral("large service editor"));
     }},
    {"IdentityEditor", [](UserPreferences& prefs) { prefs.WINDOWS_AT_STARTUP = FormFillerOnly; },
     [] {
         activeMainWindow(MainWindowId::FormFiller);
         expectModalInReach(*formFiller().cmdInsert, QStringLiteral("identity editor"));
     }},
    {"CardEditor", [](UserPreferences& prefs) { prefs.WINDOWS_AT_STARTUP = FormFillerOnly; },
     [] {
         activeMainWindow(MainWindowId::FormFiller);
         QTabWidget& tabs = *formFiller().SSTab2;
         QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(tabs.count() - 1).center());
         expectModalInReach(*formFiller().cmdInsert, QStringLiteral("card editor"));
     }},
    {"Preferences", [](UserPreferences& prefs) { prefs.WINDOWS_AT_STARTUP = PasswordScreenOnly; },
     [] {
         activeMainWindow(MainWindowId::PasswordScreen);
         expectModalInReach(*passwordScreen().cmdPref, QStringLiteral("preferences"),
                            [](QWidget& window) { return dynamic_cast<frmPMPref&>(window).SSTab1; });
     }},
    {"Help", [](UserPreferences& prefs) { prefs.WINDOWS_AT_STARTUP = PasswordScreenOnly; },
     [] {
         activeMainWindow(MainWindowId::PasswordScreen);
         QTest::mouseClick(passwordScreen().cmdUpgrade, Qt::LeftButton);
         ASSERT_NE(gHelpWindowHandle, nullptr);
         ExpectInReachOnDesktop(*gHelpWindowHandle, QStringLiteral("help"));
     }},
    {"RecordingWizard", [](UserPreferences& prefs) { prefs.WINDOWS_AT_STARTUP = PasswordScreenOnly; },
     [] {
         // A service without a recorded login, added while its screen is unloaded.
         UnloadMainWindow(MainWindowId::PasswordScreen);
         ShellTest::settle();
         ShellTest::addSessionServices({QStringLiteral("mail")});
         gCurrentUser.LAST_PWD_RECORD_NO_ON_EXIT = 1;
         activeMainWindow(MainWindowId::PasswordScreen);
         QTest::mouseClick(passwordScreen().cmdAutoFillLogon, Qt::LeftButton);
         QWidget* wizard = gSubForms[WizardFormId];
         ASSERT_NE(wizard, nullptr);
         ExpectInReachOnDesktop(*wizard, QStringLiteral("recording wizard"));
     }},
    {"BackupsWithTheirMoveAndExportWindows", nullptr,
     [] {
         frmLogin& login = LoginWindow();
         ASSERT_TRUE(WaitUntilFramed(login));
         userinput::activate(login);
         expectModalInReach(*login.cmdManageBackups, QStringLiteral("backups"), {}, [](QWidget& window) {
             auto& backups = dynamic_cast<frmManageBackups&>(window);
             expectModalInReach(*backups.cmdMoveFileLocation, QStringLiteral("move user database"));
             expectModalInReach(*backups.cmdExportUserDB, QStringLiteral("export user database"));
         });
     }},
    {"BrowserWindow", [](UserPreferences& prefs) { prefs.WINDOWS_AT_STARTUP = PasswordScreenOnly; },
     [] {
         TestHttpServer server;
         server.addPage(QStringLiteral("/"), "<html><body><p>A page</p></body></html>");
         BrowserWindow* window = ShellWindows::OpenAddress(server.url(QStringLiteral("/")), true);
         ASSERT_NE(window, nullptr);
         ExpectInReachOnDesktop(*window, QStringLiteral("browser"));
         window->close();
     }},
};

void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.name;
}

// The scripted desktop with the real desktop's window calls, which change how windows are made and placed.
class RealWindowCalls : public ScriptedDesktop {
public:
    void setWindowTopMost(QWidget* window, bool onTop) override { real.setWindowTopMost(window, onTop); }
    void setVisibleInTaskBar(QWidget* window, bool visible) override { real.setVisibleInTaskBar(window, visible); }
    void setForegroundWindow(QWidget* window) override { real.setForegroundWindow(window); }
    QtDesktop real;
};

// Alice's account on the real desktop, with every window of the program registered and the tray icon on; each
// case logs in (or only starts the program) and opens its window as the program does.
class WindowFit : public ShellTest, public testing::WithParamInterface<WindowCase> {
protected:
    RealWindowCalls calls;

    void SetUp() override {
        RequireRealDesktop();
        if (HasFatalFailure())
            return;
        ShellTest::SetUp();
        RegisterProgramWindows();
        createAccount(Alice, AlicePassword);
    }
};

TEST_P(WindowFit, TheWholeFrameAndEveryButtonAreWithinReach) {
    const WindowCase& c = GetParam();
    storeGlobalPrefs([](GlobalPrefsRecord& prefs) {
        prefs.Systray_Icon_Enabled = true;
        // The help an empty account opens would lie over the window of the case.
        prefs.HelpScreenOnEmptyAccount = false;
    });
    if (c.preferences)
        storePreferences(Alice, AlicePassword, c.preferences);
    startUp();
    if (c.preferences)
        logIn(Alice, AlicePassword);
    c.openAndCheck();
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowFit, testing::ValuesIn(windowCases),
                         [](const testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

} // namespace
