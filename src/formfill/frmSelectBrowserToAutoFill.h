#pragma once

#include "formfill/clsFormFillerDataItem.h"
#include "platform/browser/BrowserRef.h"
#include "records/clsIEURLList.h"

#include <QTimer>
#include <QWidget>
#include <memory>

class AutoFillComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// The fill dialog: lists the program's browser windows whose pages hold forms, lets the user choose the
// identity and the windows, and fills them. The form filler loads it hidden; it shows itself when there is
// something to fill and closes itself after a fill. Its creation is its load.
class frmSelectBrowserToAutoFill : public QWidget {
    Q_OBJECT

public:
    // Which entries a fill takes.
    enum FillMode : qint32 { TickedEntries = 0, AllEntries = 1, CurrentEntry = 2 };

    explicit frmSelectBrowserToAutoFill(OpenBrowsers windows = ProgramBrowsers);
    ~frmSelectBrowserToAutoFill() override;

    QListWidget* lsbListOfBRowsersWithForms;
    AutoFillComboBox* cmbWhichFillSourceDataID;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* ImageFormMainImage;
    QPushButton* cmdAutoFill;
    QPushButton* cmdFillAll;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;
    QTimer TimerUnload;

    // Fills the chosen entries' windows one after the other, trying every one: a window that closed, a page
    // that fails or has nothing to fill, fields that could not be written, or a window that went on to another
    // site than the one it was listed at (not filled, and the list is made again) are told of, each window by
    // its name, in one message at the end. done(true) when every chosen window was filled, false otherwise;
    // never called when nothing was chosen.
    void AutoFillSelectedBrowsers(qint32 mode, std::function<void(bool)> done);
    // True while a fill runs.
    bool filling() const { return static_cast<bool>(m_run); }

    void cmdAutoFill_Click();
    void cmdFillAll_Click();
    void lsbListOfBRowsersWithForms_DblClick();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void cmbWhichFillSourceDataID_Click();
    void cmbWhichFillSourceDataID_KeyPress(qint16& KeyAscii);
    void cmbWhichFillSourceDataID_TextRestore();
    void TimerUnload_Timer();

private:
    struct ChosenWindow;
    struct FillRun;

    void createControls();
    void Form_Load();
    // Lists the windows whose pages hold forms, then shows the dialog, or closes it when there are none.
    void makeList();
    // The list is built: an empty one closes the dialog, else it shows itself.
    void listBuilt();
    void SetSelectBrowserImages();
    void fillAndClose(qint32 mode);
    void fillNext();
    // The window was not filled, or not wholly: the report names it; the run goes on with the next.
    void notFilled(const QString& report, bool error);
    void pageFailed(const ChosenWindow& window, PageReadStatus status);
    // The window shows another site than the one it was listed at: it is not filled, and the list is
    // made again.
    void windowMoved(const ChosenWindow& window);
    // The page's fields were written: the run goes on, noting the window when some were not.
    void pageFilled(const ChosenWindow& window, const QList<PageActionResult>& results);
    void finishRun();
    static clsFormFillerDataItem currentIdentity();

    std::unique_ptr<clsIEURLList> BrowserList;
    std::shared_ptr<FillRun> m_run;
};
