#pragma once

#include "records/ControlRegistry.h"
#include "records/modSrceenLayoutArrays.h"
#include "shell/MainWindowWidget.h"
#include "shell/PasswordScreenSettings.h"
#include "userdb/ServiceRecord.h"

#include <array>
#include <functional>
#include <map>

class AutoFillComboBox;
class LayoutLine;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;

// The password screen is unmasked; false each time the screen loads.
extern bool gRecordPasswordShown;

// The password screen: the main window of a logged-in user. It shows the current service record field by
// field, browses the records, copies the user name or password, opens the web address, and opens the
// editor, the preferences, the form filler and the auto-login windows. Its creation is its load.
class frmISPDetails : public MainWindowWidget, public PasswordScreenSettings {
    Q_OBJECT

public:
    static constexpr int FieldCount = ServiceRecord::FieldCount;
    static constexpr int PasswordField = 3;
    // Directions of MoveToRecord.
    enum Direction : qint32 { NextRecord = 1, PreviousRecord = 2, FirstRecord = 3, LastRecord = 4 };

    frmISPDetails();

    void Form_Unload() override;
    void setServicePredictiveText(bool on) override;
    void setPasswordCopyShown(bool shown) override;

    // The controls a layout places, by name and index.
    ControlRegistry& controls() { return m_controls; }

    AutoFillComboBox* cmbService;
    std::array<QLineEdit*, FieldCount> txtfields{};
    std::map<int, QLabel*> lbllabels;
    QLabel* Label4;
    QLabel* Label2;
    QLabel* Label3;
    QCheckBox* Check1;
    QToolButton* chkKeepFormOnTop;
    QPushButton* cmdFirstRecord;
    QPushButton* cmdPrevRecord;
    QPushButton* cmdNextRecord;
    QPushButton* cmdLastRecord;
    QLineEdit* txtCurrentRecord;
    QLineEdit* txtNoofRecords;
    QPushButton* cmdUsernametoBuffer;
    QPushButton* cmdPasswordtoBuffer;
    QPushButton* cmdURLtoBuffer;
    QPushButton* cmdInsert;
    QPushButton* cmdUpdate;
    QPushButton* cmdRemove;
    QPushButton* cmdPref;
    QPushButton* cmdFormFiller;
    QPushButton* cmdUpgrade;
    QPushButton* cmdMinimise;
    QPushButton* cmdAutoFillLogon;
    QPushButton* cmdConfigureAutoFill;
    QFrame* Frame1;
    QFrame* Frame2;
    QLineEdit* txtInserting;
    std::map<int, LayoutLine*> Lines;
    QMenu* mnuTVKMainMenu;
    std::array<QAction*, 9> submnuTVKMainMenu{};

    // Refused, after telling the user, while a recording runs.
    bool Form_QueryUnload(bool sessionEnding) override;

    // Record display and navigation.
    void RefreshServiceDisplay(qint32 method);
    void UpdateRecordPositionLabels();
    void MoveToRecord(qint32 direction, ServiceRecord& record);
    void RefreshServiceNameList();
    void ShowRecordPassword(bool show);
    void cmbService_Click();
    void cmbService_TypedNameLookup();
    void cmbService_TextRestore();
    // The go-to box's number confirmed (Enter released, or the box left).
    void txtCurrentRecord_Confirm();

    // The tab order of a layout; called after the size button changed the layout.
    void SetScreenTabOrder(ScreenLayoutId ChosenScreenLayout);

    // Handlers of the window's buttons and menu.
    void Check1_Click();
    void chkKeepFormOnTop_Click();
    void cmdUsernametoBuffer_Click();
    void cmdPasswordtoBuffer_Click();
    void cmdURLtoBuffer_Click();
    void cmdInsert_Click();
    void cmdUpdate_Click();
    void cmdRemove_Click();
    void cmdPref_Click();
    void cmdFormFiller_Click();
    void cmdUpgrade_Click();
    void cmdConfigureAutoFill_Click();
    void cmdAutoFillLogon_Click();
    void cmdMinimise_Click();
    void submnuTVKMainMenu_Click(int Index);
    void mnuLogOut_Click();

    // Field drag: the pointer over a field box or caption (x in pixels from the text's first character
    // for a box), and a drag starting from a press there.
    void txtfields_MouseMove(int index, double textX);
    void txtfields_DragStart(int index, double pressTextX);
    void lbllabels_MouseMove(int labelIndex);
    void lbllabels_DragStart(int labelIndex);
    void txtCurrentRecord_DragStart(double pressTextX);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void createControls();
    void createFields();
    void createNavigation();
    void createButtons();
    void createMenu();
    // The pictures of the buttons every layout shows alike; the layout sets the rest.
    void setButtonPictures();
    void registerControls();
    void watchDrags();
    void Form_Load();
    void applyLayout();
    void moveToSavedRecord();
    // Once the screen is first painted, its services are read a few at a time between the user's input, and
    // those a damaged file cannot give are left out and reported.
    void readServicesAhead();
    bool refusedWhileRecording(const QString& message);
    // Shows the service of that name; an unknown name is reported (an empty one only when asked) and the
    // list rebuilt.
    void goToServiceNamed(const QString& name, bool reportEmptyName);
    bool filterGoToKey(QKeyEvent* key);
    // Runs the drag of text from a field (NoField for none) and ends it.
    void dragText(QWidget* source, int fieldIndex);
    bool passwordDragAllowed(int fieldIndex) const;

    ControlRegistry m_controls;
    QTimer* m_serviceCheck;
    bool m_serviceCheckStarted = false;
};

// The window's own auto-login button runs what the auto-login folder registers; until then it opens the
// recording wizard.
void RegisterAutoLoginLauncher(std::function<void(frmISPDetails&)> launcher);
