/*
 * Runs the real Qt desktop against live widgets, a temporary program folder and real message
 * boxes. A message box blocks its caller, so each test that opens one first queues a zero-delay
 * timer, which fires inside the box's own event loop and presses a key or closes it. Tests that go
 * through MsgBox must install their desktop first and put the previous one back at the end.
 * Process-wide settings such as the file mask and TMPDIR are likewise restored after use.
 */
#include "platform/desktop/QtDesktop.h"
#include "platform/desktop/MsgBox.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

// Two objects in one process play two copies of the program. The first is held by pointer so that
// it can be destroyed halfway through the test.
TEST(QtDesktop, OneCopyHoldsTheProgramFolderUntilItEnds) {
    TempProgramFolder folder;
    auto first = std::make_unique<QtDesktop>();
    QtDesktop second;
    EXPECT_FALSE(first->anotherInstanceRunning());
    EXPECT_FALSE(first->anotherInstanceRunning()) << "asking again must not see itself";
    EXPECT_TRUE(second.anotherInstanceRunning());
    // Destroying the holder must give up the folder; the second object, refused a moment ago, can
    // then take it.
    first.reset();
    EXPECT_FALSE(second.anotherInstanceRunning());
}

TEST(QtDesktop, TheInstanceLockIsTheOwnersAloneFromItsCreation) {
    TempProgramFolder folder;
    // A permissive mask, as a user's session may have.
    const mode_t mask = ::umask(002);
    // With a mask of 002, a file created in the usual way with mode 0666 would come out as 0664,
    // writable by the group. The lock must be 0600 whatever the mask.
    QtDesktop real;
    const bool another = real.anotherInstanceRunning();
    ::umask(mask);
    // The mask belongs to the whole process, so it is restored before this assertion can leave the
    // test.
    ASSERT_FALSE(another);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder.file("Tarvik.lock")).constData(), &info), 0);
    // 07777 keeps the permission bits with the set-id and sticky bits, and drops the file type
    // that st_mode also carries.
    EXPECT_EQ(info.st_mode & 07777, 0600);
}

TEST(QtDesktopDeathTest, TheImmediateEndReportsFailureAndFreesTheProgramFolder) {
    TempProgramFolder folder;
    // The block runs in a child process, since ending the program would end the tests too. The
    // child ends only if it got the lock and the file is there; otherwise it runs off the block
    // and the death test fails. The check afterwards therefore speaks of a file that did exist.
    EXPECT_EXIT(
        {
            QtDesktop real;
            if (!real.anotherInstanceRunning() && QFile::exists(folder.file("Tarvik.lock")))
                real.endProgram();
        },
        testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_FALSE(QFile::exists(folder.file("Tarvik.lock")));
}

// Qt hides a widget when its window flags are changed, so a shown window has to be shown again
// after each change. That is why visibility is checked along with the flags.
TEST(QtDesktop, WindowStateChangesKeepTheWindowShown) {
    QtDesktop real;
    QWidget window;
    window.show();
    real.setWindowTopMost(&window, true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    real.setWindowTopMost(&window, false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());

    real.setVisibleInTaskBar(&window, false);
    EXPECT_EQ(window.windowType(), Qt::Tool);
    EXPECT_TRUE(window.isVisible());
    real.setVisibleInTaskBar(&window, true);
    EXPECT_EQ(window.windowType(), Qt::Window);
    EXPECT_TRUE(window.isVisible());

    QDialog dialog;
    dialog.show();
    real.setVisibleInTaskBar(&dialog, false);
    EXPECT_EQ(dialog.windowType(), Qt::Tool);
    // Hiding twice is deliberate: the second call finds the type already Tool and must not
    // remember that as the dialog's own kind, or Qt::Dialog could not come back.
    real.setVisibleInTaskBar(&dialog, false);
    real.setVisibleInTaskBar(&dialog, true);
    EXPECT_EQ(dialog.windowType(), Qt::Dialog) << "the window's own kind comes back";
    EXPECT_TRUE(dialog.isVisible());

    QWidget hidden;
    // A window that was not shown must not appear just because its flags changed.
    real.setWindowTopMost(&hidden, true);
    EXPECT_FALSE(hidden.isVisible());
    // Both calls must accept a null window and do nothing visible; the test only needs them to
    // return.
    real.setWindowTopMost(nullptr, true);
    real.setVisibleInTaskBar(nullptr, false);
}

TEST(QtDesktop, AnIconIsAddedOnlyWhereTheDesktopHasATrayAndOnlyOnce) {
    // Whether there is a tray depends on the machine running the test, so the expected results
    // follow Qt's own answer. The second add fails either way: for want of a tray, or because an
    // icon is already there.
    const bool trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    QtDesktop real;
    int messages = 0;
    EXPECT_EQ(real.addTrayIcon("Tarvik", [&](int) { ++messages; }), trayAvailable);
    EXPECT_EQ(real.trayIconPresent(), trayAvailable);
    EXPECT_FALSE(real.addTrayIcon("Tarvik", [&](int) { ++messages; })) << "one icon at most";
    real.removeTrayIcon();
    EXPECT_FALSE(real.trayIconPresent());
    EXPECT_EQ(messages, 0);
}

TEST(QtDesktop, RefusesAnAddressThatIsNotAValidUrl) {
    QtDesktop real;
    // The space in the host name makes the address invalid, so it has to be refused.
    EXPECT_FALSE(real.openUrl("http://exa mple.com/"));
}

TEST(QtDesktop, ClipboardAndTemporaryFolder) {
    QtDesktop real;
    real.setClipboardText("user name");
    EXPECT_EQ(real.clipboardText(), "user name");

    const QTemporaryDir temp;
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    // The folder is asked for while TMPDIR points at the temporary one. The answer must end in a
    // slash, so that a file name can be appended directly.
    const QString folder = real.tempDirectory();
    qputenv("TMPDIR", saved);
    EXPECT_EQ(folder, temp.path() + '/');
}

// One row of the message box table: a style and a key to press, with the answer and the buttons
// expected for them.
struct BoxCase {
    int style;
    int key; // Qt::Key_Return presses the default button
    int answer;
    QMessageBox::StandardButtons buttons;
};

// What the user sees and what each key answers: the buttons of the style, the default button it names,
// and Escape taking the Cancel button, or the only button, or No, or Abort.
const BoxCase BoxCases[] = {
    {mb::OKOnly, Qt::Key_Return, mb::OK, QMessageBox::Ok},
    {mb::OKOnly, Qt::Key_Escape, mb::OK, QMessageBox::Ok},
    {mb::OKCancel, Qt::Key_Return, mb::OK, QMessageBox::Ok | QMessageBox::Cancel},
    {mb::OKCancel + mb::DefaultButton2, Qt::Key_Return, mb::Cancel, QMessageBox::Ok | QMessageBox::Cancel},
    {mb::OKCancel, Qt::Key_Escape, mb::Cancel, QMessageBox::Ok | QMessageBox::Cancel},
    {mb::AbortRetryIgnore, Qt::Key_Return, mb::Abort, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore},
    {mb::AbortRetryIgnore + mb::DefaultButton2, Qt::Key_Return, mb::Retry,
     QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore},
    {mb::AbortRetryIgnore + mb::DefaultButton3, Qt::Key_Return, mb::Ignore,
     QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore},
    {mb::AbortRetryIgnore + mb::DefaultButton3, Qt::Key_Escape, mb::Abort,
     QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore},
    {mb::YesNoCancel, Qt::Key_Return, mb::Yes, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
    {mb::YesNoCancel + mb::DefaultButton2, Qt::Key_Return, mb::No,
     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
    {mb::YesNoCancel + mb::DefaultButton3, Qt::Key_Return, mb::Cancel,
     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
    {mb::YesNoCancel, Qt::Key_Escape, mb::Cancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
    {mb::YesNo, Qt::Key_Return, mb::Yes, QMessageBox::Yes | QMessageBox::No},
    {mb::YesNo + mb::DefaultButton2, Qt::Key_Return, mb::No, QMessageBox::Yes | QMessageBox::No},
    {mb::YesNo, Qt::Key_Escape, mb::No, QMessageBox::Yes | QMessageBox::No},
    {mb::RetryCancel, Qt::Key_Return, mb::Retry, QMessageBox::Retry | QMessageBox::Cancel},
    {mb::RetryCancel + mb::DefaultButton2, Qt::Key_Return, mb::Cancel, QMessageBox::Retry | QMessageBox::Cancel},
    {mb::RetryCancel, Qt::Key_Escape, mb::Cancel, QMessageBox::Retry | QMessageBox::Cancel},
};

TEST(QtDesktop, TheMessageBoxShowsTheStylesButtonsAndAnswersTheKeyPressed) {
    QtDesktop real;
    for (const BoxCase& c : BoxCases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << ", key " << c.key);
        QMessageBox::StandardButtons shown;
        QString title;
        bool closedByKey = false;
        // Queued before the box opens, because messageBox returns only once the box is closed. The
        // timer fires in the box's loop, when the box is the active modal widget. The ASSERT
        // inside leaves only this lambda; the checks after the call still run.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = box->standardButtons();
            title = box->windowTitle();
            QTest::keyClick(box, Qt::Key(c.key));
            closedByKey = !box->isVisible();
            // A key that closed nothing would leave the box waiting: close it so the case fails, not hangs.
            if (!closedByKey)
                box->done(-1);
        });

        // The question icon is added to each style and must change neither the buttons nor the
        // default one.
        EXPECT_EQ(real.messageBox("Sure?", c.style + mb::Question, "Title"), c.answer);
        EXPECT_EQ(shown, c.buttons);
        EXPECT_EQ(title, "Title");
        EXPECT_TRUE(closedByKey);
    }
}

TEST(QtDesktop, EndedBoxesReturnAsClosedAndTheirCodeShowsNoBoxAndKeepsItsWindowsUntilTheEventLoop) {
    QtDesktop real;
    // MsgBox goes through the installed desktop, so the real one is installed here and the
    // previous one put back at the end.
    DesktopBackend* const previous = setDesktopBackend(&real);
    // A QPointer turns null when its widget is destroyed, which lets the test see when the
    // deletion happens.
    QPointer<QWidget> window = new QWidget;
    int innerAnswer = 0;
    bool windowAfterInner = false;
    // This fires in the outer box's loop and queues a second timer, which can fire only in the
    // loop of the inner box. At that point both boxes are waiting, one inside the other.
    QTimer::singleShot(0, [&] {
        // With the first box up, a second one opens, and the session ends while both wait.
        QTimer::singleShot(0, [&] {
            DeleteWhenModalLoopsReturn(window);
            EndRunningModalLoops();
        });
        innerAnswer = MsgBox("Inner?", mb::YesNo);
        // The outer box has not returned yet, so its caller may still use the window; it must have
        // outlived the inner box.
        windowAfterInner = !window.isNull();
    });
    // Ended boxes give the same answers as Escape: Cancel for OK and Cancel, No for Yes and No.
    EXPECT_EQ(MsgBox("Outer?", mb::OKCancel), mb::Cancel);
    EXPECT_EQ(innerAnswer, mb::No);
    EXPECT_TRUE(windowAfterInner);

    // The code the boxes returned to runs on for an ended session: the box it asks for is not shown.
    bool shownAfter = false;
    // With no box shown there is no loop to fire this timer, so it stays queued until
    // processEvents below. By then no modal box is up, which is why it tests for one instead of
    // asserting.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shownAfter = true;
            box->done(-1);
        }
    });
    EXPECT_EQ(MsgBox("After?", mb::YesNo), mb::No);
    EXPECT_FALSE(shownAfter);
    EXPECT_FALSE(window.isNull());

    // Back in the event loop, the window goes and boxes show again.
    QCoreApplication::processEvents();
    // processEvents does not carry out deferred deletions when called outside a running loop, so
    // they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    bool shownAgain = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownAgain = true;
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(MsgBox("Again?", mb::YesNo), mb::Yes);
    EXPECT_TRUE(shownAgain);
    setDesktopBackend(previous);
}
