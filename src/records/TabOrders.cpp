/*
 * Holds the keyboard order of the password screen and the service editor as constant tables, with
 * one order per screen layout. A layout number selects a table, which is handed out as a span, and
 * ApplyTabOrder walks that span, finds each control in the window's registry and gives it its
 * position. The controls must therefore be registered before an order is applied. A row with index
 * -1 names a single control, while an index of 0 or more picks an element of a control array such
 * as txtfields.
 */
#include "records/TabOrders.h"

#include "records/ControlRegistry.h"

#include <QWidget>

namespace {

// Positions need not be consecutive: this table skips 2 and 8 to 10, so the record buttons stand
// at 11 to 14, the same places they have in layout 2.
constexpr TabAssignment ISPDetailsLayout0[] = {
    {"cmbService", -1, 0},          {"txtfields", 1, 1},
    {"cmdURLtoBuffer", -1, 3},      {"txtfields", 2, 4},
    {"cmdUsernametoBuffer", -1, 5}, {"txtfields", 3, 6},
    {"cmdPasswordtoBuffer", -1, 7}, {"cmdFirstRecord", -1, 11},
    {"cmdPrevRecord", -1, 12},      {"cmdNextRecord", -1, 13},
    {"cmdLastRecord", -1, 14},
};

// Each copy button directly follows the box it belongs to, so one Tab leads from the URL, username
// or password to its button. The positions run from 0 to 19 without a gap, so a control added in
// the middle means renumbering the rows after it.
constexpr TabAssignment ISPDetailsLayout1[] = {
    {"cmbService", -1, 0},     {"chkKeepFormOnTop", -1, 1},
    {"txtfields", 1, 2},       {"cmdURLtoBuffer", -1, 3},
    {"txtfields", 2, 4},       {"cmdUsernametoBuffer", -1, 5},
    {"txtfields", 3, 6},       {"cmdPasswordtoBuffer", -1, 7},
    {"cmdFirstRecord", -1, 8}, {"cmdPrevRecord", -1, 9},
    {"cmdNextRecord", -1, 10}, {"cmdLastRecord", -1, 11},
    {"Check1", -1, 12},        {"cmdInsert", -1, 13},
    {"cmdUpdate", -1, 14},     {"cmdRemove", -1, 15},
    {"cmdPref", -1, 16},       {"cmdUpgrade", -1, 17},
    {"cmdFormFiller", -1, 18}, {"cmdMinimise", -1, 19},
};

// Fields 31, 33 and 8 come in at 8 to 10, which moves the record buttons from 8 to 11. Check1 also
// changes place: it follows cmdRemove here but precedes cmdInsert in layout 1.
constexpr TabAssignment ISPDetailsLayout2[] = {
    {"cmbService", -1, 0},     {"chkKeepFormOnTop", -1, 1},
    {"txtfields", 1, 2},       {"cmdURLtoBuffer", -1, 3},
    {"txtfields", 2, 4},       {"cmdUsernametoBuffer", -1, 5},
    {"txtfields", 3, 6},       {"cmdPasswordtoBuffer", -1, 7},
    {"txtfields", 31, 8},      {"txtfields", 33, 9},
    {"txtfields", 8, 10},      {"cmdFirstRecord", -1, 11},
    {"cmdPrevRecord", -1, 12}, {"cmdNextRecord", -1, 13},
    {"cmdLastRecord", -1, 14}, {"cmdInsert", -1, 15},
    {"cmdUpdate", -1, 16},     {"cmdRemove", -1, 17},
    {"Check1", -1, 18},        {"cmdPref", -1, 19},
    {"cmdUpgrade", -1, 20},    {"cmdFormFiller", -1, 21},
    {"cmdMinimise", -1, 22},
};

// Check1 comes before the record buttons and chkKeepFormOnTop after them, unlike in layouts 1 and
// 2, so rows can't be copied between these tables without checking their positions.
constexpr TabAssignment ISPDetailsLayout3[] = {
    {"cmbService", -1, 0},
    {"txtfields", 1, 1},
    {"cmdURLtoBuffer", -1, 2},
    {"txtfields", 2, 3},
    {"cmdUsernametoBuffer", -1, 4},
    {"txtfields", 3, 5},
    {"cmdPasswordtoBuffer", -1, 6},
    {"Check1", -1, 7},
    {"cmdFirstRecord", -1, 8},
    {"cmdPrevRecord", -1, 9},
    {"cmdNextRecord", -1, 10},
    {"cmdLastRecord", -1, 11},
    {"chkKeepFormOnTop", -1, 12},
    {"txtfields", 8, 13},
    {"txtfields", 4, 14},
    {"txtfields", 5, 15},
    {"txtfields", 6, 16},
    {"txtfields", 7, 17},
    {"txtfields", 9, 18},
    {"txtfields", 10, 19},
    {"txtfields", 11, 20},
    {"txtfields", 12, 21},
    {"txtfields", 9, 22},
    {"txtfields", 10, 23},
    {"txtfields", 23, 24},
    {"txtfields", 13, 25},
    {"txtfields", 14, 26},
    {"txtfields", 15, 27},
    {"txtfields", 16, 28},
    {"txtfields", 21, 29},
    {"txtfields", 24, 30},
    {"txtfields", 17, 31},
    {"txtfields", 18, 32},
    {"txtfields", 19, 33},
    {"txtfields", 20, 34},
    {"txtfields", 22, 35},
    {"cmdInsert", -1, 36},
    {"cmdUpdate", -1, 37},
    {"cmdRemove", -1, 38},
    {"cmdUpgrade", -1, 39},
    {"cmdPref", -1, 40},
    {"cmdFormFiller", -1, 41},
    {"cmdMinimise", -1, 42},
};

// The only password screen order that starts with the buttons: they take 0 to 11 and cmbService
// follows at 12. Each of the fields 1 to 34 has exactly one row, and the positions run from 0 to
// 50 without a gap.
constexpr TabAssignment ISPDetailsLayout4[] = {
    {"cmdFirstRecord", -1, 0}, {"cmdPrevRecord", -1, 1},
    {"cmdNextRecord", -1, 2},  {"cmdLastRecord", -1, 3},
    {"cmdInsert", -1, 4},      {"cmdUpdate", -1, 5},
    {"cmdRemove", -1, 6},      {"Check1", -1, 7},
    {"cmdPref", -1, 8},        {"cmdUpgrade", -1, 9},
    {"cmdFormFiller", -1, 10}, {"cmdMinimise", -1, 11},
    {"cmbService", -1, 12},    {"chkKeepFormOnTop", -1, 13},
    {"txtfields", 1, 14},      {"cmdURLtoBuffer", -1, 15},
    {"txtfields", 2, 16},      {"cmdUsernametoBuffer", -1, 17},
    {"txtfields", 3, 18},      {"cmdPasswordtoBuffer", -1, 19},
    {"txtfields", 33, 20},     {"txtfields", 25, 21},
    {"txtfields", 26, 22},     {"txtfields", 4, 23},
    {"txtfields", 5, 24},      {"txtfields", 6, 25},
    {"txtfields", 7, 26},      {"txtfields", 8, 27},
    {"txtfields", 27, 28},     {"txtfields", 28, 29},
    {"txtfields", 29, 30},     {"txtfields", 30, 31},
    {"txtfields", 31, 32},     {"txtfields", 32, 33},
    {"txtfields", 34, 34},     {"txtfields", 9, 35},
    {"txtfields", 10, 36},     {"txtfields", 23, 37},
    {"txtfields", 13, 38},     {"txtfields", 14, 39},
    {"txtfields", 15, 40},     {"txtfields", 16, 41},
    {"txtfields", 21, 42},     {"txtfields", 11, 43},
    {"txtfields", 12, 44},     {"txtfields", 24, 45},
    {"txtfields", 17, 46},     {"txtfields", 18, 47},
    {"txtfields", 19, 48},     {"txtfields", 20, 49},
    {"txtfields", 22, 50},
};

// The URL and username are reached through cmbURL and cmbUsername, so txtfields starts at 3.
// Positions 5 to 7 stay unused between the check box and the buttons.
constexpr TabAssignment InsertISPLayouts0And1[] = {
    {"cmbServiceName", -1, 0},   {"cmbURL", -1, 1},
    {"cmbUsername", -1, 2},      {"txtfields", 3, 3},
    {"chkShowPassword", -1, 4},  {"cmdConfirm", -1, 8},
    {"cmdConfirmInsert", -1, 9}, {"cmdCancel", -1, 10},
    {"cmdGeneratePWD", -1, 11},  {"cmdGenerateSettings", -1, 12},
    {"cmdHelp", -1, 13},         {"cmdResize", -1, 14},
};

// Fields 31, 32, 33 and 8 take 5 to 8, so cmdConfirm moves to 9 and the order has no gap.
constexpr TabAssignment InsertISPLayout2[] = {
    {"cmbServiceName", -1, 0},    {"cmbURL", -1, 1},
    {"cmbUsername", -1, 2},       {"txtfields", 3, 3},
    {"chkShowPassword", -1, 4},   {"txtfields", 31, 5},
    {"txtfields", 32, 6},         {"txtfields", 33, 7},
    {"txtfields", 8, 8},          {"cmdConfirm", -1, 9},
    {"cmdConfirmInsert", -1, 10}, {"cmdCancel", -1, 11},
    {"cmdGeneratePWD", -1, 12},   {"cmdGenerateSettings", -1, 13},
    {"cmdHelp", -1, 14},          {"cmdResize", -1, 15},
};

// The two date buttons sit right behind the boxes for fields 4 and 5. The closing buttons start at
// 51 although the last field is at 21, which gives them the same positions as in layout 4.
constexpr TabAssignment InsertISPLayout3[] = {
    {"cmbServiceName", -1, 0},
    {"cmbURL", -1, 1},
    {"cmbUsername", -1, 2},
    {"txtfields", 3, 3},
    {"chkShowPassword", -1, 4},
    {"txtfields", 31, 5},
    {"txtfields", 32, 6},
    {"txtfields", 33, 7},
    {"txtfields", 25, 8},
    {"txtfields", 26, 9},
    {"txtfields", 4, 10},
    {"cmdTodaySetupDate", -1, 11},
    {"txtfields", 5, 12},
    {"cmdTodayLastLoggedOn", -1, 13},
    {"txtfields", 6, 14},
    {"txtfields", 7, 15},
    {"txtfields", 8, 16},
    {"txtfields", 27, 17},
    {"txtfields", 30, 18},
    {"txtfields", 28, 19},
    {"txtfields", 34, 20},
    {"txtfields", 29, 21},
    {"cmdConfirm", -1, 51},
    {"cmdConfirmInsert", -1, 52},
    {"cmdCancel", -1, 53},
    {"cmdGeneratePWD", -1, 54},
    {"cmdGenerateSettings", -1, 55},
    {"cmdHelp", -1, 56},
    {"cmdResize", -1, 57},
};

// The rows for positions 0 to 21 match layout 3, so a change to that part usually concerns both
// tables. Field 9 follows at 22, then the order jumps to 36. From 36 to 50 the fields have the
// same positions as in the password screen's layout 4.
constexpr TabAssignment InsertISPLayout4[] = {
    {"cmbServiceName", -1, 0},
    {"cmbURL", -1, 1},
    {"cmbUsername", -1, 2},
    {"txtfields", 3, 3},
    {"chkShowPassword", -1, 4},
    {"txtfields", 31, 5},
    {"txtfields", 32, 6},
    {"txtfields", 33, 7},
    {"txtfields", 25, 8},
    {"txtfields", 26, 9},
    {"txtfields", 4, 10},
    {"cmdTodaySetupDate", -1, 11},
    {"txtfields", 5, 12},
    {"cmdTodayLastLoggedOn", -1, 13},
    {"txtfields", 6, 14},
    {"txtfields", 7, 15},
    {"txtfields", 8, 16},
    {"txtfields", 27, 17},
    {"txtfields", 30, 18},
    {"txtfields", 28, 19},
    {"txtfields", 34, 20},
    {"txtfields", 29, 21},
    {"txtfields", 9, 22},
    {"txtfields", 10, 36},
    {"txtfields", 23, 37},
    {"txtfields", 13, 38},
    {"txtfields", 14, 39},
    {"txtfields", 15, 40},
    {"txtfields", 16, 41},
    {"txtfields", 21, 42},
    {"txtfields", 11, 43},
    {"txtfields", 12, 44},
    {"txtfields", 24, 45},
    {"txtfields", 17, 46},
    {"txtfields", 18, 47},
    {"txtfields", 19, 48},
    {"txtfields", 20, 49},
    {"txtfields", 22, 50},
    {"cmdConfirm", -1, 51},
    {"cmdConfirmInsert", -1, 52},
    {"cmdCancel", -1, 53},
    {"cmdGeneratePWD", -1, 54},
    {"cmdGenerateSettings", -1, 55},
    {"cmdHelp", -1, 56},
    {"cmdResize", -1, 57},
};

// All three rows carry position 0, so they give no sequence, only a set of controls. The editor's
// order tables leave out these same three boxes.
constexpr TabAssignment InsertISPStopsOff[] = {
    {"txtfields", 1, 0},
    {"txtfields", 2, 0},
    {"txtfields", 0, 0},
};

} // namespace

// The tables have static storage, so the returned span stays valid after the call and needs no
// copy.
std::span<const TabAssignment> ISPDetailsTabOrder(ScreenLayoutId layoutId) {
    switch (layoutId) {
    case 0:
        return ISPDetailsLayout0;
    case 1:
        return ISPDetailsLayout1;
    case 2:
        return ISPDetailsLayout2;
    case 3:
        return ISPDetailsLayout3;
    case 4:
        return ISPDetailsLayout4;
    default:
        // An unknown layout gives an empty span, for which ApplyTabOrder does nothing and leaves
        // the existing order as it is.
        return {};
    }
}

std::span<const TabAssignment> InsertISPTabOrder(ScreenLayoutId layoutId) {
    switch (layoutId) {
    // Layouts 0 and 1 share one table, so editing it changes the order in both.
    case 0:
    case 1:
        return InsertISPLayouts0And1;
    case 2:
        return InsertISPLayout2;
    case 3:
        return InsertISPLayout3;
    case 4:
        return InsertISPLayout4;
    default:
        return {};
    }
}

std::span<const TabAssignment> InsertISPTabStopsOff(ScreenLayoutId layoutId) {
    // Layouts 0, 1 and 4 get an empty span, the same answer as an unknown layout number.
    if (layoutId == 2 || layoutId == 3)
        return InsertISPStopsOff;
    return {};
}

// Rows are applied from top to bottom, and a control that the table doesn't name keeps the
// position it had. If a control is named twice, setTabIndex is called for it twice, with the later
// row last.
void ApplyTabOrder(ControlRegistry& frm, std::span<const TabAssignment> order) {
    for (const TabAssignment& assignment : order) {
        const QString name = QString::fromLatin1(assignment.name);
        // The test is for a negative index because 0 is a real array element: {"txtfields", 3, 6}
        // looks up element 3 and passes position 6, while {"cmbService", -1, 0} looks up the name
        // alone.
        QWidget& control = assignment.index < 0 ? frm.control(name) : frm.control(name, assignment.index);
        frm.setTabIndex(control, assignment.position);
    }
}
