/*
 * Fills the shared FormLayoutArray with the text rows that describe the service editor's window,
 * one table for each size. A Define function hands its table to SetLayoutRows and, in edit mode,
 * then calls the Patch function of the same size, which overwrites six rows by position. Tables
 * and patches are therefore tied together by row order: a row added, removed or moved ahead of a
 * patched one makes the patch overwrite another control's row. The patch has to come after
 * SetLayoutRows, because it changes what that call stored.
 */
#include "records/LayoutTables.h"

#include "records/modSrceenLayoutArrays.h"

// The service editor in its four sizes; the full size serves both the Miniature and the Maximum choice.

void DefineInsertISPLayoutSmall(bool editMode) {
    // The columns are kind, name, array index (blank for a single control), left, top, height,
    // width, two flags and the container; height comes before width. The form row shows it: Frame2
    // starts at 2400 and is 1575 high, which gives the form's 3975. Line rows differ: their
    // numbers are the two x values and then the two y values, followed by one flag and a blank.
    static const char* const rows[] = {
        " form, , 2310, 2310, 3975, 4575",
        " Frame,Frame1,, 0, -90, 555, 4560,True,True, frmInsertISP",
        " Frame,Frame2,, 0, 2400, 1575, 4575,True,True, frmInsertISP",
        " ComboBox,cmbServiceName,, 1005, 540, 315, 3015,True,True, frmInsertISP",
        " TextBox,txtfields,0, 1005, 540, 315, 3015,True,True, frmInsertISP",
        " Label,lbllabels,0, 75, 585, 210, 900,True,True, frmInsertISP",
        " Label,lbllabels,1000, 75, 795, 195, 900,True,True, frmInsertISP",
        " ComboBox,cmbURL,, 1005, 960, 315, 3015,True,True, frmInsertISP",
        " CommandButton,cmdConfirm,, 277, 165, 570, 1110,True,True, Frame2",
        " CommandButton,cmdConfirmInsert,, 1732, 165, 570, 1110,True,True, Frame2",
        " CommandButton,CmdCancel,, 3187, 165, 570, 1110,True,True, Frame2",
        " TextBox,txtfields,1, 1005, 960, 315, 3015,True,True, frmInsertISP",
        " Label,lbllabels,1, 75, 1005, 225, 900,True,True, frmInsertISP",
        " ComboBox,cmbUsername,, 1005, 1380, 315, 3015,True,True, frmInsertISP",
        " TextBox,txtfields,2, 1005, 1380, 315, 3015,True,True, frmInsertISP",
        " Label,lbllabels,2, 75, 1425, 225, 900,True,True, frmInsertISP",
        " TextBox,txtfields,3, 1005, 1800, 285, 3015,True,True, frmInsertISP",
        " Label,lbllabels,3, 75, 1845, 225, 900,True,True, frmInsertISP",
        " CheckBox,chkShowPassword,, 1005, 2115, 255, 1680,True,True, frmInsertISP",
        " CommandButton,cmdGeneratePWD,, 277, 885, 480, 1020,True,True, Frame2",
        " CommandButton,cmdGenerateSettings,, 1367, 885, 480, 1020,True,True, Frame2",
        " CommandButton,cmdResize,, 2457, 885, 480, 1020,True,True, Frame2",
        " Image,Image1,, 135, 165, 345, 405,True,True, Frame1",
        " Label,Label5,, 2280, 135, 360, 945,True,True, Frame1",
        " Label,lblInsertEditFormTitle,, 690, 135, 360, 1365,True,True, Frame1",
        " CommandButton,cmdHelp,, 3547, 885, 480, 960,True,True, Frame2",
        " Line,Line8, , 0, 4575, 480, 480,True, , frmInsertISP",
        " Line,Line9, , 0, 4575, 2340, 2340,True, , frmInsertISP",
        " Line,Line14, , 0, 4575, 2355, 2355,True, , frmInsertISP",
        " Line,Line15, , 0, 4575, 3960, 3960,True, , frmInsertISP",
    };
    // The combo boxes for service name, URL and user name lie on the same spots as text boxes 0, 1
    // and 2, here and in the other three tables, so moving one of a pair means moving its partner.
    SetLayoutRows(rows);
    // The table itself is constant and edit mode changes only FormLayoutArray, so defining the
    // layout again with editMode false starts from the insert rows.
    if (editMode)
        PatchInsertISPLayoutSmallEdit();
}

// Keeps fields 0 to 3 where the small layout has them and adds 31, 32, 33 and 8 below, in that
// order, 330 apart: tops 2430, 2760, 3090 and 3420. Frame2 moves down from 2400 to 4650, and 4650
// + 1575 gives the form height 6225. Its buttons keep their numbers, because they are placed
// relative to the frame that contains them.
void DefineInsertISPLayoutMedium(bool editMode) {
    // The null entry holds a place: with it Image1, Label5 and the title stand at 27, 28 and 29,
    // where PatchInsertISPLayoutMediumEdit writes. Without it they would stand one lower. The
    // check box is 1380 wide, not 1680 as in the small table, because label 11 starts at 2400
    // beside it: 1005 + 1380 ends at 2385, while 1680 would reach 2685.
    static const char* const rows[] = {
        " form, , 930, 3390, 6225, 4575",
        " Frame,Frame1,, 0, -90, 555, 4560,True,True, frmInsertISP",
        " Frame,Frame2,, 0, 4650, 1575, 4575,True,True, frmInsertISP",
        " ComboBox,cmbServiceName,, 1005, 540, 315, 3015,True,True, frmInsertISP",
        " TextBox,txtfields,0, 1005, 540, 315, 3015,True,True, frmInsertISP",
        " Label,lbllabels,0, 75, 585, 210, 900,True,True, frmInsertISP",
        " Label,lbllabels,1000, 75, 795, 195, 900,True,True, frmInsertISP",
        " ComboBox,cmbURL,, 1005, 960, 315, 3015,True,True, frmInsertISP",
        " TextBox,txtfields,1, 1005, 960, 315, 3015,True,True, frmInsertISP",
        " CommandButton,cmdConfirm,, 277, 165, 570, 1110,True,True, Frame2",
        " CommandButton,cmdConfirmInsert,, 1732, 165, 570, 1110,True,True, Frame2",
        " CommandButton,CmdCancel,, 3187, 165, 570, 1110,True,True, Frame2",
        " Label,lbllabels,1, 75, 1005, 225, 900,True,True, frmInsertISP",
        " ComboBox,cmbUsername,, 1005, 1380, 315, 3015,True,True, frmInsertISP",
        " TextBox,txtfields,2, 1005, 1380, 315, 3015,True,True, frmInsertISP",
        " Label,lbllabels,2, 75, 1425, 225, 900,True,True, frmInsertISP",
        " TextBox,txtfields,3, 1005, 1800, 285, 3015,True,True, frmInsertISP",
        " Label,lbllabels,3, 75, 1845, 225, 900,True,True, frmInsertISP",
        " CheckBox,chkShowPassword,, 1005, 2115, 255, 1380,True,True, frmInsertISP",
        " TextBox,txtfields,31, 1005, 2430, 285, 3015,True,True, frmInsertISP",
        " Label,lbllabels,31, 75, 2475, 225, 900,True,True, frmInsertISP",
        " TextBox,txtfields,32, 1005, 2760, 285, 3015,True,True, frmInsertISP",
        " Label,lbllabels,32, 75, 2805, 225, 900,True,True, frmInsertISP",
        " TextBox,txtfields,33, 1005, 3090, 285, 3015,True,True, frmInsertISP",
        nullptr,
        " Label,lbllabels,33, 75, 3135, 225, 900,True,True, frmInsertISP",
        " TextBox,txtfields,8, 1005, 3420, 285, 3015,True,True, frmInsertISP",
        " Image,Image1,, 135, 165, 345, 405,True,True, Frame1",
        " Label,Label5,, 2280, 135, 360, 945,True,True, Frame1",
        " Label,lblInsertEditFormTitle,, 690, 135, 360, 1365,True,True, Frame1",
        " Label,lbllabels,8, 75, 3465, 225, 900,True,True, frmInsertISP",
        " Label,lbllabels,11, 2400, 2160, 225, 1200,True,True, frmInsertISP",
        " CommandButton,cmdGeneratePWD,, 277, 885, 480, 1020,True,True, Frame2",
        " CommandButton,cmdGenerateSettings,, 1367, 885, 480, 1020,True,True, Frame2",
        " CommandButton,cmdResize,, 2457, 885, 480, 1020,True,True, Frame2",
        " CommandButton,cmdHelp,, 3547, 885, 480, 960,True,True, Frame2",
        " Line,Line4, , 0, 4575, 480, 480,True, , frmInsertISP",
        " Line,Line8, , 0, 4575, 2370, 2370,True, , frmInsertISP",
        " Line,Line9, , 0, 4575, 4080, 4080,True, , frmInsertISP",
        " Line,Line14, , 0, 4575, 4605, 4605,True, , frmInsertISP",
        " Line,Line15, , 0, 4575, 6210, 6210,True, , frmInsertISP",
        " Line,Line18, , 0, 4575, 2385, 2385,True, , frmInsertISP",
    };
    // Line8 and Line18, at 2370 and 2385, make a double rule between the check box, which ends at
    // 2115 + 255 = 2370, and text box 31 at 2430. Line15 lies 15 above the form's lower edge, 6210
    // of 6225, as it does in the small layout with 3960 of 3975, so it has to follow a change of
    // the form's height.
    SetLayoutRows(rows);
    // Text box 1 stands before the buttons in this table, so cmdConfirm is row 9 here and row 8 in
    // the small one. The small patch would overwrite that text box.
    if (editMode)
        PatchInsertISPLayoutMediumEdit();
}

// Places the fields in two columns. The left one ends at 1440 + 3495 = 4935, Line2 divides the
// window at 5010, and the right one has labels from 5100 and text boxes from 6600 to 10095. The
// buttons that the small and medium layouts keep in Frame2 stand in Frame1 here, in one row along
// the top.
void DefineInsertISPLayoutWide(bool editMode) {
    // Text boxes 4 and 5 are 2400 wide instead of 3495 to leave room for a button: the box ends at
    // 3840, and the button runs from 3900 to 4935, the column's right edge. Nine lines from 4560
    // to 4680, 15 apart, form one band above labels 9 and 11. Line3 to Line7 come every 660, twice
    // the field step of 330, so each falls between two pairs: 1717 lies between the end of field
    // 26 at 1695 and the start of field 27 at 1740.
    static const char* const rows[] = {
        " form, , 660, 660, 5010, 10155",
        " Frame,Frame1,, 0, -90, 1065, 10155,True,True, frmInsertISP",
        " CommandButton,cmdGeneratePWD,, 5700, 210, 600, 1035,True,True, Frame1",
        " CommandButton,cmdGenerateSettings,, 6870, 210, 600, 1035,True,True, Frame1",
        " CommandButton,cmdResize,, 8040, 210, 600, 1035,True,True, Frame1",
        " CommandButton,cmdHelp,, 9075, 210, 600, 1020,True,True, Frame1",
        " ComboBox,cmbServiceName,, 1440, 1080, 315, 3495,True,True, frmInsertISP",
        " TextBox,txtfields,0, 1440, 1080, 300, 3495,True,True, frmInsertISP",
        " Label,lbllabels,0, 75, 1110, 210, 1305,True,True, frmInsertISP",
        " Label,lbllabels,1000, 75, 1320, 195, 1305,True,True, frmInsertISP",
        " ComboBox,cmbURL,, 1440, 1470, 315, 3495,True,True, frmInsertISP",
        " CommandButton,cmdConfirm,, 2010, 210, 600, 1035,True,True, Frame1",
        " CommandButton,cmdConfirmInsert,, 3180, 210, 600, 1035,True,True, Frame1",
        " CommandButton,CmdCancel,, 4350, 210, 600, 1035,True,True, Frame1",
        " TextBox,txtfields,1, 1440, 1470, 300, 3495,True,True, frmInsertISP",
        " Label,lbllabels,1, 75, 1515, 225, 1305,True,True, frmInsertISP",
        " ComboBox,cmbUsername,, 1440, 1860, 315, 3495,True,True, frmInsertISP",
        " TextBox,txtfields,2, 1440, 1860, 300, 3495,True,True, frmInsertISP",
        " Label,lbllabels,2, 75, 1905, 225, 1305,True,True, frmInsertISP",
        " TextBox,txtfields,3, 1440, 2250, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,3, 75, 2295, 225, 1305,True,True, frmInsertISP",
        " CheckBox,chkShowPassword,, 1440, 2580, 255, 1680,True,True, frmInsertISP",
        " Image,Image1,, 135, 300, 345, 405,True,True, Frame1",
        " Label,Label5,, 600, 555, 360, 945,True,True, Frame1",
        " Label,lblInsertEditFormTitle,, 600, 120, 360, 1365,True,True, Frame1",
        " Label,Label2,, 5100, 4380, 615, 4995,True,True, frmInsertISP",
        " TextBox,txtfields,4, 1440, 2910, 285, 2400,True,True, frmInsertISP",
        " Label,lbllabels,4, 75, 2955, 225, 1305,True,True, frmInsertISP",
        " CommandButton,cmdTodaySetupDate,, 3900, 2910, 285, 1035,True,True, frmInsertISP",
        " TextBox,txtfields,5, 1440, 3240, 285, 2400,True,True, frmInsertISP",
        " Label,lbllabels,5, 75, 3285, 225, 1305,True,True, frmInsertISP",
        " CommandButton,cmdTodayLastLoggedOn,, 3900, 3240, 285, 1035,True,True, frmInsertISP",
        " TextBox,txtfields,6, 1440, 3570, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,6, 75, 3615, 225, 1305,True,True, frmInsertISP",
        " TextBox,txtfields,7, 1440, 3900, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,7, 75, 3945, 225, 1305,True,True, frmInsertISP",
        " TextBox,txtfields,8, 1440, 4230, 285, 3495,True,True, frmInsertISP",
        nullptr,
        nullptr,
        " Label,lbllabels,8, 75, 4275, 225, 1305,True,True, frmInsertISP",
        " TextBox,txtfields,25, 6600, 1080, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,25, 5100, 1125, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,26, 6600, 1410, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,26, 5100, 1455, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,27, 6600, 1740, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,27, 5100, 1785, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,28, 6600, 2070, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,28, 5100, 2115, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,29, 6600, 2400, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,29, 5100, 2445, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,30, 6600, 2730, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,30, 5100, 2775, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,31, 6600, 3060, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,31, 5100, 3105, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,32, 6600, 3390, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,32, 5100, 3435, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,33, 6600, 3720, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,33, 5100, 3765, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,34, 6600, 4050, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,34, 5100, 4095, 225, 1440,True,True, frmInsertISP",
        " Label,lbllabels,9, 75, 4740, 225, 1305,True,True, frmInsertISP",
        " Label,lbllabels,11, 1440, 4740, 225, 1305,True,True, frmInsertISP",
        " Line,Line1, , 0, 10155, 990, 990,True, , frmInsertISP",
        " Line,Line2, , 5010, 5010, 1035, 4950,True, , frmInsertISP",
        " Line,Line3, , 5100, 10095, 1717, 1717,True, , frmInsertISP",
        " Line,Line4, , 5100, 10095, 2377, 2377,True, , frmInsertISP",
        " Line,Line5, , 5100, 10095, 3037, 3037,True, , frmInsertISP",
        " Line,Line6, , 5100, 10095, 3697, 3697,True, , frmInsertISP",
        " Line,Line7, , 5100, 10095, 4357, 4357,True, , frmInsertISP",
        " Line,Line8, , 75, 4935, 4680, 4680,True, , frmInsertISP",
        " Line,Line9, , 75, 4935, 4665, 4665,True, , frmInsertISP",
        " Line,Line10, , 75, 4935, 4650, 4650,True, , frmInsertISP",
        " Line,Line11, , 75, 4935, 4635, 4635,True, , frmInsertISP",
        " Line,Line12, , 75, 4935, 4620, 4620,True, , frmInsertISP",
        " Line,Line13, , 75, 4935, 4605, 4605,True, , frmInsertISP",
        " Line,Line14, , 75, 4935, 4590, 4590,True, , frmInsertISP",
        " Line,Line15, , 75, 4935, 4575, 4575,True, , frmInsertISP",
        " Line,Line18, , 75, 4935, 4560, 4560,True, , frmInsertISP",
    };
    // The two null entries follow text box 8 and so lie behind the patched rows 11 to 13 and 22 to
    // 24, whose positions they leave alone. They do count for the rows after them: label 8 is row
    // 39.
    SetLayoutRows(rows);
    if (editMode)
        PatchInsertISPLayoutWideEdit();
}

// Shows all the fields from 0 to 34. The left column runs from 0 to 18. The right one begins with
// 25 to 34 at the tops they have in the wide layout, and 19 to 24 follow below from 4380 to 6030,
// so the numbers do not run in order down the window. Label2 makes way for them, moving from 4380
// to 6600, and grows from 615 to 900 in height.
void DefineInsertISPLayoutFull(bool editMode) {
    // Labels 15 and 16 are cut to 885 so that a second label fits before the text box: the first
    // ends at 960, label 1015 takes 975 to 1425, and the box starts at 1440. A second label's
    // index is the field's plus 1000, as with label 1000 under label 0. A line's name says nothing
    // of its place: Line8 is at 480 in the small table, 2370 in the medium, 4680 in the wide and
    // 5017 here.
    static const char* const rows[] = {
        " form, , 810, 2145, 8520, 10155",
        " Frame,Frame1,, 0, -90, 1065, 10155,True,True, frmInsertISP",
        " CommandButton,cmdGeneratePWD,, 5700, 210, 600, 1035,True,True, Frame1",
        " CommandButton,cmdGenerateSettings,, 6870, 210, 600, 1035,True,True, Frame1",
        " CommandButton,cmdResize,, 8040, 210, 600, 1035,True,True, Frame1",
        " CommandButton,cmdHelp,, 9075, 210, 600, 1020,True,True, Frame1",
        " ComboBox,cmbServiceName,, 1440, 1080, 315, 3495,True,True, frmInsertISP",
        " TextBox,txtfields,0, 1440, 1080, 300, 3495,True,True, frmInsertISP",
        " Label,lbllabels,0, 75, 1110, 210, 1305,True,True, frmInsertISP",
        " Label,lbllabels,1000, 75, 1320, 195, 1305,True,True, frmInsertISP",
        " ComboBox,cmbURL,, 1440, 1470, 315, 3495,True,True, frmInsertISP",
        " TextBox,txtfields,1, 1440, 1470, 300, 3495,True,True, frmInsertISP",
        " Label,lbllabels,1, 75, 1515, 225, 1305,True,True, frmInsertISP",
        " ComboBox,cmbUsername,, 1440, 1860, 315, 3495,True,True, frmInsertISP",
        " TextBox,txtfields,2, 1440, 1860, 300, 3495,True,True, frmInsertISP",
        " CommandButton,cmdConfirm,, 2010, 210, 600, 1035,True,True, Frame1",
        " CommandButton,cmdConfirmInsert,, 3180, 210, 600, 1035,True,True, Frame1",
        " CommandButton,CmdCancel,, 4350, 210, 600, 1035,True,True, Frame1",
        " Label,lbllabels,2, 75, 1905, 225, 1305,True,True, frmInsertISP",
        " TextBox,txtfields,3, 1440, 2250, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,3, 75, 2295, 225, 1305,True,True, frmInsertISP",
        " CheckBox,chkShowPassword,, 1440, 2580, 255, 1680,True,True, frmInsertISP",
        " Label,Label2,, 5100, 6600, 900, 4995,True,True, frmInsertISP",
        " TextBox,txtfields,4, 1440, 2910, 285, 2400,True,True, frmInsertISP",
        " Label,lbllabels,4, 75, 2955, 225, 1305,True,True, frmInsertISP",
        " CommandButton,cmdTodaySetupDate,, 3900, 2910, 285, 1035,True,True, frmInsertISP",
        " Image,Image1,, 135, 300, 345, 405,True,True, Frame1",
        " Label,Label5,, 600, 555, 360, 945,True,True, Frame1",
        " Label,lblInsertEditFormTitle,, 600, 120, 360, 1365,True,True, Frame1",
        " TextBox,txtfields,5, 1440, 3240, 285, 2400,True,True, frmInsertISP",
        " Label,lbllabels,5, 75, 3285, 225, 1305,True,True, frmInsertISP",
        " CommandButton,cmdTodayLastLoggedOn,, 3900, 3240, 285, 1035,True,True, frmInsertISP",
        " TextBox,txtfields,6, 1440, 3570, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,6, 75, 3615, 225, 1305,True,True, frmInsertISP",
        " TextBox,txtfields,7, 1440, 3900, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,7, 75, 3945, 225, 1305,True,True, frmInsertISP",
        " TextBox,txtfields,8, 1440, 4230, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,8, 75, 4275, 225, 1305,True,True, frmInsertISP",
        " TextBox,txtfields,9, 1440, 4560, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,9, 75, 4605, 225, 1305,True,True, frmInsertISP",
        " TextBox,txtfields,10, 1440, 4890, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,10, 75, 4935, 225, 1305,True,True, frmInsertISP",
        " TextBox,txtfields,11, 1440, 5220, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,11, 75, 5265, 225, 1305,True,True, frmInsertISP",
        " TextBox,txtfields,12, 1440, 5550, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,12, 75, 5595, 225, 1305,True,True, frmInsertISP",
        " TextBox,txtfields,13, 1440, 5880, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,13, 75, 5925, 225, 1305,True,True, frmInsertISP",
        " TextBox,txtfields,14, 1440, 6210, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,14, 75, 6255, 225, 1305,True,True, frmInsertISP",
        " TextBox,txtfields,15, 1440, 6540, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,15, 75, 6585, 225, 885,True,True, frmInsertISP",
        " Label,lbllabels,1015, 975, 6585, 225, 450,True,True, frmInsertISP",
        " TextBox,txtfields,16, 1440, 6870, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,16, 75, 6915, 225, 885,True,True, frmInsertISP",
        " Label,lbllabels,1016, 975, 6915, 225, 450,True,True, frmInsertISP",
        " TextBox,txtfields,17, 1440, 7200, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,17, 75, 7245, 225, 1305,True,True, frmInsertISP",
        " TextBox,txtfields,18, 1440, 7530, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,18, 75, 7575, 225, 1305,True,True, frmInsertISP",
        " TextBox,txtfields,25, 6600, 1080, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,25, 5100, 1125, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,26, 6600, 1410, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,26, 5100, 1455, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,27, 6600, 1740, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,27, 5100, 1785, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,28, 6600, 2070, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,28, 5100, 2115, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,29, 6600, 2400, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,29, 5100, 2445, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,30, 6600, 2730, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,30, 5100, 2775, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,31, 6600, 3060, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,31, 5100, 3105, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,32, 6600, 3390, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,32, 5100, 3435, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,33, 6600, 3720, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,33, 5100, 3765, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,34, 6600, 4050, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,34, 5100, 4095, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,19, 6600, 4380, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,19, 5100, 4425, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,20, 6600, 4710, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,20, 5100, 4755, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,21, 6600, 5040, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,21, 5100, 5085, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,22, 6600, 5370, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,22, 5100, 5415, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,23, 6600, 5700, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,23, 5100, 5745, 225, 1440,True,True, frmInsertISP",
        " TextBox,txtfields,24, 6600, 6030, 285, 3495,True,True, frmInsertISP",
        " Label,lbllabels,24, 5100, 6075, 225, 1440,True,True, frmInsertISP",
        " Line,Line1, , 0, 10155, 990, 990,True, , frmInsertISP",
        " Line,Line2, , 5010, 5010, 1035, 8460,True, , frmInsertISP",
        " Line,Line3, , 5100, 10095, 1717, 1717,True, , frmInsertISP",
        " Line,Line4, , 5100, 10095, 2377, 2377,True, , frmInsertISP",
        " Line,Line5, , 5100, 10095, 3037, 3037,True, , frmInsertISP",
        " Line,Line6, , 5100, 10095, 3697, 3697,True, , frmInsertISP",
        " Line,Line7, , 5100, 10095, 4357, 4357,True, , frmInsertISP",
        " Line,Line8, , 5100, 10095, 5017, 5017,True, , frmInsertISP",
        " Line,Line9, , 5100, 10095, 5677, 5677,True, , frmInsertISP",
        " Line,Line10, , 5100, 10095, 6337, 6337,True, , frmInsertISP",
        " Line,Line11, , 5100, 10095, 8190, 8190,True, , frmInsertISP",
        " Line,Line12, , 5100, 10095, 7657, 7657,True, , frmInsertISP",
        " Line,Line13, , 5100, 10095, 8317, 8317,True, , frmInsertISP",
        " Line,Line14, , 5100, 10095, 8235, 8235,True, , frmInsertISP",
        " Line,Line15, , 5100, 10095, 8220, 8220,True, , frmInsertISP",
        " Line,Line18, , 5100, 10095, 8205, 8205,True, , frmInsertISP",
    };
    // Line3 to Line10 carry on the wide layout's step of 660, from 1717 to 6337. The band of close
    // lines has four here, 15 apart from 8190 to 8235, and lies in the right column instead of the
    // left.
    SetLayoutRows(rows);
    // The confirm and cancel buttons come after text box 2 in this table, at 15 to 17 and not at
    // 11 to 13, so the wide layout's patch cannot serve for this one.
    if (editMode)
        PatchInsertISPLayoutFullEdit();
}

// Turns the insert rows into those for editing. An assignment replaces a whole row, so kind, name,
// flags and container have to be given again even where only a position changes. The order of the
// six does not matter, but each index must be that control's position in the small table, counting
// the form row as 0.
void PatchInsertISPLayoutSmallEdit() {
    // Two buttons now share the width of three: confirm runs from 790 to 1900 and cancel from 2660
    // to 3770, which leaves 790 free on the left and 805 on the right of the 4575 wide frame.
    FormLayoutArray[8] = QStringLiteral(" CommandButton,cmdConfirm,, 790, 165, 570, 1110,True,True, Frame2");
    // The first flag is FALSE here and True in the table. The place from 1725 to 2835 overlaps
    // both neighbours, so these numbers do not allow for showing the three buttons together.
    FormLayoutArray[9] = QStringLiteral(" CommandButton,cmdConfirmInsert,, 1725, 165, 570, 1110,FALSE,True, Frame2");
    FormLayoutArray[10] = QStringLiteral(" CommandButton,CmdCancel,, 2660, 165, 570, 1110,True,True, Frame2");
    // Picture, title and Label5 move right as a group to the middle of Frame1: the picture starts
    // at 748, and Label5 ends at 2880 + 945 = 3825, 735 short of the frame's 4560.
    FormLayoutArray[22] = QStringLiteral(" Image,Image1,, 748, 165, 345, 405,True,True, Frame1");
    FormLayoutArray[23] = QStringLiteral(" Label,Label5,, 2880, 135, 360, 945,True,True, Frame1");
    // The title is 200 wider than for inserting and ends at 1250 + 1565 = 2815, just before Label5
    // at 2880.
    FormLayoutArray[24] = QStringLiteral(" Label,lblInsertEditFormTitle,, 1250, 135, 360, 1565,True,True, Frame1");
}

// Writes the same six texts as the small patch, because the contents of Frame1 and the buttons in
// Frame2 are placed alike in both layouts. Only the positions differ, so a change to a row here
// leaves the two sizes unlike unless the small patch gets it too.
void PatchInsertISPLayoutMediumEdit() {
    FormLayoutArray[9] = QStringLiteral(" CommandButton,cmdConfirm,, 790, 165, 570, 1110,True,True, Frame2");
    FormLayoutArray[10] = QStringLiteral(" CommandButton,cmdConfirmInsert,, 1725, 165, 570, 1110,FALSE,True, Frame2");
    FormLayoutArray[11] = QStringLiteral(" CommandButton,CmdCancel,, 2660, 165, 570, 1110,True,True, Frame2");
    FormLayoutArray[27] = QStringLiteral(" Image,Image1,, 748, 165, 345, 405,True,True, Frame1");
    FormLayoutArray[28] = QStringLiteral(" Label,Label5,, 2880, 135, 360, 945,True,True, Frame1");
    FormLayoutArray[29] = QStringLiteral(" Label,lblInsertEditFormTitle,, 1250, 135, 360, 1565,True,True, Frame1");
}

// Works on the layout with its buttons in Frame1, so the numbers differ from those of the small
// and medium patches. The picture's row equals the one in the table; the other five change.
void PatchInsertISPLayoutWideEdit() {
    // Confirm from 2410 to 3520 and cancel from 4010 to 5120 stay inside the stretch from 2010 to
    // 5385 that three buttons take for inserting, clear of cmdGeneratePWD at 5700. Both are 1110
    // wide instead of 1035.
    FormLayoutArray[11] = QStringLiteral(" CommandButton,cmdConfirm,, 2410, 210, 600, 1110,True,True, Frame1");
    FormLayoutArray[12] = QStringLiteral(" CommandButton,cmdConfirmInsert,, 1725, 180, 480, 1110,FALSE,True, Frame2");
    FormLayoutArray[13] = QStringLiteral(" CommandButton,CmdCancel,, 4010, 210, 600, 1110,True,True, Frame1");
    FormLayoutArray[22] = QStringLiteral(" Image,Image1,, 135, 300, 345, 405,True,True, Frame1");
    // Moves up from 555 to 480, directly under the title, which ends at 120 + 360.
    FormLayoutArray[23] = QStringLiteral(" Label,Label5,, 950, 480, 360, 945,True,True, Frame1");
    // The wider title ends at 600 + 1565 = 2165. It would run into the confirm button at its
    // insert place of 2010, but not at 2410.
    FormLayoutArray[24] = QStringLiteral(" Label,lblInsertEditFormTitle,, 600, 120, 360, 1565,True,True, Frame1");
}

// Gives the same texts as the wide patch except for cmdConfirmInsert, whose top is 600 instead of
// 180, since the strip along the top is the same in both layouts.
void PatchInsertISPLayoutFullEdit() {
    FormLayoutArray[15] = QStringLiteral(" CommandButton,cmdConfirm,, 2410, 210, 600, 1110,True,True, Frame1");
    FormLayoutArray[16] = QStringLiteral(" CommandButton,cmdConfirmInsert,, 1725, 600, 480, 1110,FALSE,True, Frame2");
    FormLayoutArray[17] = QStringLiteral(" CommandButton,CmdCancel,, 4010, 210, 600, 1110,True,True, Frame1");
    FormLayoutArray[26] = QStringLiteral(" Image,Image1,, 135, 300, 345, 405,True,True, Frame1");
    FormLayoutArray[27] = QStringLiteral(" Label,Label5,, 950, 480, 360, 945,True,True, Frame1");
    // The last position patched is 28, so rows added at the end of the full table need no change
    // here.
    FormLayoutArray[28] = QStringLiteral(" Label,lblInsertEditFormTitle,, 600, 120, 360, 1565,True,True, Frame1");
}
