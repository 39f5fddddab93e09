#pragma once

#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <map>

// The hidden image store every window takes its icon and pictures from; a window takes picture N as
// the pixmap of Images[N]. Clicking an image does nothing.
class frmImages : public QWidget {
    Q_OBJECT

public:
    // The pictures: the program's icon, the drag cursors (a word, a whole field, the drop) and the logo.
    static constexpr qint32 ProgramIcon = 0;
    static constexpr qint32 DragWordCursor = 2;
    static constexpr qint32 DragFieldCursor = 3;
    static constexpr qint32 DropCursor = 4;
    static constexpr qint32 Logo = 9;

    frmImages();

    std::map<qint32, QLabel*> Images;

    // Picture index, or a null pixmap when the store has none of that number.
    QPixmap Picture(qint32 index) const;
};

// The image store, created hidden on first reference.
frmImages& ImageStore();
// Unloads the image store; the next reference creates it again.
void UnloadImageStore();
