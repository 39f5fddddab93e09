/*
 * Builds the option buttons, pictures and help call that the auto-login settings dialogs have in
 * common. The captions stand in the order of the option values, so a button's place in the array
 * is the number its caption shows.
 */
#include "autologin/AutoLoginOptionGroups.h"

#include "shell/basHTMLHelpDisplay03.h"
#include "shell/frmImages.h"
#include "shell/frmLogin.h"
#include "widgets/OptionGroup.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr qint32 OkPicture = 50;
constexpr qint32 CancelPicture = 51;
constexpr qint32 HelpPicture = 45;
constexpr qint32 HelpCommandTopic = 15;

// Filled in with the user's default when the dialog shows it.
constexpr char DefaultCaption[] = "Use Default Option (1).";

} // namespace

// Without the default choice the first caption is null and place 0 has no button, which tickOption
// allows for; the numbered options keep places 1 to 4 either way.
std::array<QRadioButton*, 5> BrowserOptionButtons(QGroupBox* frame, bool withDefault, const char* fourthCaption) {
    return optionGroup<5>(frame, {withDefault ? DefaultCaption : nullptr, "1: Open a new browser instance.",
                                  "2: Use the last opened browser instance.",
                                  "3: Check for browser already open at URL, if not, open new one.", fourthCaption});
}

// Qt takes a single ampersand in a caption as a shortcut mark, so the doubled one shows as one.
std::array<QRadioButton*, 4> FillOptionButtons(QGroupBox* frame, bool withDefault) {
    return optionGroup<4>(frame, {withDefault ? DefaultCaption : nullptr, "1: Go to the Login URL web page.",
                                  "2: Go to Login and Auto Fill web page.",
                                  "3: Go to Login web page, Auto Fill && then press the login button (Full Login)."});
}

void SetSettingsPictures(QDialog& dialog, QPushButton* ok, QPushButton* cancel, QPushButton* help, QLabel* logo) {
    const frmImages& images = ImageStore();
    dialog.setWindowIcon(images.Picture(frmImages::ProgramIcon));
    ok->setIcon(images.Picture(OkPicture));
    cancel->setIcon(images.Picture(CancelPicture));
    help->setIcon(images.Picture(HelpPicture));
    logo->setPixmap(images.Picture(frmImages::RecordedLogin));
}

void ShowAutoLoginHelp(qint32 topic) {
    ShowHelpTopic(&LoginWindow(), HelpCommandTopic, topic, 0);
}
