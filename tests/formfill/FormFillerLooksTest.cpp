// The form filler, its editor and its fill dialog at the desktop's font size and at one and a half and twice
// that size: every caption whole, no control over another, no blank button; and on a laptop's screen at one
// and a half and twice its scale: the window and every button in reach. A screenshot of each is kept.

#include "FormFillerFixture.h"

#include "formfill/frmAutoFillerInsert.h"
#include "formfill/frmSelectBrowserToAutoFill.h"
#include "shell/SessionState.h"
#include "support/WindowLooks.h"

#include <QTabWidget>

namespace {

using FormFillerLooks = FormFillerTest;

TEST_F(FormFillerLooks, EveryPageShowsItsCaptionsWhole) {
    addIdentities(1);
    addCards(1);
    frmAutoFiller& filler = window();
    for (const TextScale& scale : TextScales) {
        ScaleText(filler, scale.factor);
        FitToContents(filler);
        for (int tab = 0; tab < filler.SSTab2->count(); ++tab) {
            filler.SSTab2->setCurrentIndex(tab);
            ExpectLooksRight(filler, QStringLiteral("frmAutoFiller-tab%1-%2").arg(tab).arg(scale.name));
        }
        filler.SSTab2->setCurrentIndex(0);
        gInsertEditMode = 1;
        frmAutoFillerInsert editor;
        ScaleText(editor, scale.factor);
        for (qint16 page = 1; page <= 4; ++page) {
            editor.ShowPage(page);
            FitToContents(editor);
            ExpectLooksRight(editor, QStringLiteral("frmAutoFillerInsert-page%1-%2").arg(page).arg(scale.name));
        }
        user.answerNextBox(mb::OK, QStringLiteral("There are no web pages with Forms to fill open."));
        frmSelectBrowserToAutoFill dialog([] { return QList<ListedBrowser>(); });
        ScaleText(dialog, scale.factor);
        FitToContents(dialog);
        ExpectLooksRight(dialog, QStringLiteral("frmSelectBrowserToAutoFill-%1").arg(scale.name));
    }
}

TEST_F(FormFillerLooks, EveryPageFitsALaptopScreen) {
    addIdentities(1);
    addCards(1);
    ExpectFitsLaptopScreens(window(), QStringLiteral("frmAutoFiller"),
                            [](QWidget& filler) { return static_cast<frmAutoFiller&>(filler).SSTab2; });
    gInsertEditMode = 1;
    frmAutoFillerInsert editor;
    for (qint16 page = 1; page <= 4; ++page) {
        editor.ShowPage(page);
        ExpectFitsLaptopScreens(editor, QStringLiteral("frmAutoFillerInsert-page%1").arg(page));
    }
    user.answerNextBox(mb::OK, QStringLiteral("There are no web pages with Forms to fill open."));
    frmSelectBrowserToAutoFill dialog([] { return QList<ListedBrowser>(); });
    ExpectFitsLaptopScreens(dialog, QStringLiteral("frmSelectBrowserToAutoFill"));
}

} // namespace
