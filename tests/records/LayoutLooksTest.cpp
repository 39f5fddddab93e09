// Every layout of the two record windows, at the desktop's font size and at one and a half and twice
// that size: every caption whole, no control over another, no blank button, no value hidden; a screenshot of
// each is kept. On a screen too small for a layout at a text size, and on a laptop's screen at one and a half
// and twice its scale, the window still lies on the screen with every button in reach.

#include "RecordsFixture.h"

#include "records/frmInsertISP.h"
#include "records/frmPrintPasswords.h"
#include "records/modSrceenLayoutArrays.h"
#include "shell/SessionState.h"
#include "support/WindowLooks.h"
#include "widgets/AutoFillComboBox.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

namespace {

using LayoutLooks = PasswordScreenTest;

// The faults of a window the user cannot reach in full on the first screen: the window off it, or a button.
QStringList outOfReach(QWidget& window) {
    if (window.screen() != QGuiApplication::primaryScreen())
        return {QStringLiteral("the window went to another screen")};
    return OutOfReach(window);
}

// Keeps a screenshot of window under name and fails the test for each part of it out of reach.
void expectInReach(QWidget& window, const QString& name) {
    KeepScreenshot(window, name);
    const QStringList faults = outOfReach(window);
    EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n" << faults.join(u'\n').toStdString();
}

TEST_F(LayoutLooks, EveryPasswordScreenLayoutShowsItsCaptionsWhole) {
    frmISPDetails& window = screen();
    MoveToLargeScreen(window);
    // The service list lies over the service-name box it stands for.
    const PlacedPairs placed{{window.cmbService, window.txtfields[0]}};
    // Each layout as the size button shows it, the password's copy button with it.
    gCurrentUser.AVAIL_SCREENS_ON_RESIZE.clear();
    gCurrentUser.BUFFER_KEYS_DIS = true;
    gPasswordWindowLayout = 4;
    for (const TextScale& scale : TextScales) {
        ScaleText(window, scale.factor);
        for (int click = 0; click < 5; ++click) {
            QTest::mouseClick(window.cmdMinimise, Qt::LeftButton);
            const QString name = QStringLiteral("frmISPDetails-layout%1-%2").arg(gPasswordWindowLayout).arg(scale.name);
            ExpectLooksRight(window, name, placed);
        }
    }
}

TEST_F(LayoutLooks, EveryEditorLayoutShowsItsCaptionsWhole) {
    addServices({QStringLiteral("Example")});
    for (const bool editMode : {false, true}) {
        withEditor(editMode ? EditForm : InsertForm, [editMode](frmInsertISP& editor) {
            MoveToLargeScreen(editor);
            // The combo boxes lie over the boxes that keep their text.
            const PlacedPairs placed{{editor.cmbServiceName, editor.txtfields[0]},
                                     {editor.cmbURL, editor.txtfields[1]},
                                     {editor.cmbUsername, editor.txtfields[2]}};
            for (const TextScale& scale : TextScales) {
                ScaleText(editor, scale.factor);
                for (ScreenLayoutId id : {1, 2, 3, 4}) {
                    ApplyScreenLayout(id, editor.controls(), editMode);
                    const QString name = QStringLiteral("frmInsertISP-%1-layout%2-%3")
                                             .arg(editMode ? QStringLiteral("edit") : QStringLiteral("insert"))
                                             .arg(id)
                                             .arg(scale.name);
                    ExpectLooksRight(editor, name, placed);
                }
            }
        });
    }
}

// The tests' first screen is too small for the larger layouts at the larger text sizes.
TEST_F(LayoutLooks, OnASmallScreenEveryLayoutKeepsTheWindowAndItsButtonsInReach) {
    addServices({QStringLiteral("Example")});
    gCurrentUser.AVAIL_SCREENS_ON_RESIZE.clear();
    gCurrentUser.MOVE_MOUSE_ON_RESIZE = false;
    frmISPDetails& window = screen();
    const QRect small = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(small.width(), LargeScreen().availableGeometry().width());
    for (const TextScale& scale : TextScales) {
        window.move(small.topLeft() + QPoint(100, 100));
        QCoreApplication::processEvents();
        ScaleText(window, scale.factor);
        for (int click = 0; click < 5; ++click) {
            QTest::mouseClick(window.cmdMinimise, Qt::LeftButton);
            const QString name =
                QStringLiteral("frmISPDetails-small-screen-layout%1-%2").arg(gPasswordWindowLayout).arg(scale.name);
            expectInReach(window, name);
        }
    }
    for (const bool editMode : {false, true}) {
        withEditor(editMode ? EditForm : InsertForm, [&small](frmInsertISP& editor) {
            for (const TextScale& scale : TextScales) {
                editor.move(small.topLeft() + QPoint(100, 100));
                ScaleText(editor, scale.factor);
                for (int click = 0; click < 4; ++click) {
                    QTest::mouseClick(editor.cmdResize, Qt::LeftButton);
                    const QString name = QStringLiteral("frmInsertISP-small-screen-layout%1-%2")
                                             .arg(editor.CurrentLayout)
                                             .arg(scale.name);
                    expectInReach(editor, name);
                }
            }
        });
    }
}

// A laptop's screen at one and a half and twice its scale is too small for the larger layouts.
TEST_F(LayoutLooks, OnALaptopScreenEveryLayoutAndThePrintDialogAreInReach) {
    addServices({QStringLiteral("Example")});
    gCurrentUser.AVAIL_SCREENS_ON_RESIZE.clear();
    gCurrentUser.MOVE_MOUSE_ON_RESIZE = false;
    frmISPDetails& window = screen();
    for (const ScreenScale& scale : LaptopScales) {
        OpenOnScreen(window, LaptopScreen(scale));
        for (int click = 0; click < 5; ++click) {
            QTest::mouseClick(window.cmdMinimise, Qt::LeftButton);
            ExpectInReach(window,
                          QStringLiteral("frmISPDetails-layout%1-%2").arg(gPasswordWindowLayout).arg(scale.name));
        }
    }
    withEditor(InsertForm, [](frmInsertISP& editor) {
        for (const ScreenScale& scale : LaptopScales) {
            OpenOnScreen(editor, LaptopScreen(scale));
            for (int click = 0; click < 4; ++click) {
                QTest::mouseClick(editor.cmdResize, Qt::LeftButton);
                ExpectInReach(editor,
                              QStringLiteral("frmInsertISP-layout%1-%2").arg(editor.CurrentLayout).arg(scale.name));
            }
        }
    });
    frmPrintPasswords print;
    ExpectFitsLaptopScreens(print, QStringLiteral("frmPrintPasswords"));
}

} // namespace
