// Every layout of the two record windows, at the desktop's font size and at one and a half and twice
// that size: every caption whole, no control over another, no blank button; a screenshot of each is kept.

#include "RecordsFixture.h"

#include "records/frmInsertISP.h"
#include "records/modSrceenLayoutArrays.h"
#include "shell/SessionState.h"
#include "shell/basOpenSubForm.h"
#include "support/WindowLooks.h"
#include "widgets/AutoFillComboBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

using PlacedPairs = QList<QPair<const QWidget*, const QWidget*>>;
using LayoutLooks = PasswordScreenTest;

TEST_F(LayoutLooks, EveryPasswordScreenLayoutShowsItsCaptionsWhole) {
    frmISPDetails& window = screen();
    // The service list lies over the service-name box it stands for.
    const PlacedPairs placed{{window.cmbService, window.txtfields[0]}};
    for (const TextScale& scale : TextScales) {
        ScaleText(window, scale.factor);
        for (ScreenLayoutId id : {0, 1, 2, 3, 4}) {
            gPasswordWindowLayout = id;
            ApplyScreenLayout(id, window.controls(), false);
            const QString name = QStringLiteral("frmISPDetails-layout%1-%2").arg(id).arg(scale.name);
            ExpectLooksRight(window, name, placed);
        }
    }
}

TEST_F(LayoutLooks, EveryEditorLayoutShowsItsCaptionsWhole) {
    addServices({QStringLiteral("Example")});
    for (const qint32 mode : {1, 0}) {
        gInsertEditMode = mode;
        const bool editMode = mode == 0;
        whenModal([&] {
            auto* editor = qobject_cast<frmInsertISP*>(gSubForms[editMode ? 1 : 0].data());
            ASSERT_NE(editor, nullptr);
            // The combo boxes lie over the boxes that keep their text.
            const PlacedPairs placed{{editor->cmbServiceName, editor->txtfields[0]},
                                     {editor->cmbURL, editor->txtfields[1]},
                                     {editor->cmbUsername, editor->txtfields[2]}};
            for (const TextScale& scale : TextScales) {
                ScaleText(*editor, scale.factor);
                for (ScreenLayoutId id : {1, 2, 3, 4}) {
                    ApplyScreenLayout(id, editor->controls(), editMode);
                    const QString name = QStringLiteral("frmInsertISP-%1-layout%2-%3")
                                             .arg(editMode ? QStringLiteral("edit") : QStringLiteral("insert"))
                                             .arg(id)
                                             .arg(scale.name);
                    ExpectLooksRight(*editor, name, placed);
                }
            }
            editor->ConfirmOnClose = false;
            editor->close();
        });
        if (editMode)
            QTest::mouseClick(screen().cmdUpdate, Qt::LeftButton);
        else
            QTest::mouseClick(screen().cmdInsert, Qt::LeftButton);
    }
}

} // namespace
