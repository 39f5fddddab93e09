#pragma once

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <initializer_list>
#include <map>
#include <utility>

class QAbstractButton;

// The hidden image store every window takes its icon and pictures from; a window takes picture N as
// the pixmap of Images[N]. The program draws its own sign and drag cursors; every other picture is an
// icon of the desktop's icon theme, found by its standard name, with a full theme installed with the
// program as the fallback. Clicking an image does nothing.
class frmImages : public QWidget {
    Q_OBJECT

public:
    // The program's own pictures: its icon, the drag cursors (a word, a whole field, the drop), and the
    // pictures the windows' designs need beyond the numbered ones.
    static constexpr qint32 ProgramIcon = 0;
    static constexpr qint32 DragWordCursor = 2;
    static constexpr qint32 DragFieldCursor = 3;
    static constexpr qint32 DropCursor = 4;
    static constexpr qint32 NoRecordedLogin = 7;
    static constexpr qint32 AutoLoginSettings = 8;
    static constexpr qint32 RecordedLogin = 9;
    static constexpr qint32 Logo = 10;
    static constexpr qint32 ConfirmAndNext = 11;
    static constexpr qint32 GeneratePassword = 12;

    frmImages();

    std::map<qint32, QLabel*> Images;

    // Picture index, or a null pixmap when the store has none of that number.
    QPixmap Picture(qint32 index) const;
    // Picture index at every size and screen scale, or a null icon when the store has none of that number.
    QIcon Icon(qint32 index) const;

private:
    std::map<qint32, QIcon> m_icons;
};

// The image store, created hidden on first reference.
frmImages& ImageStore();
// Unloads the image store; the next reference creates it again.
void UnloadImageStore();

// Puts picture index on the button beside its caption.
void SetButtonPicture(QAbstractButton& button, qint32 index);
// Puts each picture on its button beside the caption.
void SetButtonPictures(std::initializer_list<std::pair<QAbstractButton*, qint32>> pictures);
// Makes the button a picture button: picture index in place of its caption, which stays the button's
// accessible name; its tool tip says what it does.
void ShowButtonPicture(QAbstractButton& button, qint32 index);
void ShowButtonPictures(std::initializer_list<std::pair<QAbstractButton*, qint32>> pictures);
// As ShowButtonPicture, with picture pressed shown while the button is checked (the keep-on-top pin).
void ShowButtonPictures(QAbstractButton& button, qint32 index, qint32 pressed);
