/*
 * Arranges a window's controls from a table of comma-separated text rows. ApplyScreenLayout picks
 * the table by window name and layout number, hides the registered controls and lets
 * ApplyLayoutRows place the ones the rows name. That takes two passes over FormLayoutArray:
 * scaleFor finds one scale at which the visible captions fit, then applyRow sets the position,
 * visibility and parent row by row. FormLayoutArray is shared and holds one layout at a time, so a
 * layout must be defined before its rows are applied. Unreadable values raise a RuntimeError in
 * the second pass.
 */
#include "records/modSrceenLayoutArrays.h"

#include "base/RuntimeError.h"
#include "platform/desktop/MsgBox.h"
#include "records/CaptionRoom.h"
#include "records/ControlRegistry.h"
#include "records/LayoutLine.h"
#include "records/LayoutTables.h"
#include "shell/frmImages.h"
#include "widgets/ScreenFit.h"
#include "widgets/TwipsScale.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QWidget>

QStringList FormLayoutArray;

namespace {

// Fields of a row.
enum Field { Type, Name, Index, Left, Top, Height, Width, Visible, Enabled, Container };
// The fields of the form row.
enum FormField { InnerHeight = 4, InnerWidth = 5 };
// The height the design font gives a combo box.
constexpr int ComboHeight = 315;
// The fields of a Line row.
enum LineField { X1 = 3, X2 = 4, Y1 = 5, Y2 = 6, LineVisible = 7 };

RuntimeError typeMismatch(const QString& value) {
    return RuntimeError(rterr::TypeMismatch, QStringLiteral("Type mismatch: '%1'").arg(value));
}

// A row may be shorter than the full list of fields. A missing Container then reads as "" and is
// ignored, while a missing number or truth value raises the type mismatch in twips or truth.
QString fieldOf(const QStringList& fields, int field) {
    return field < fields.size() ? fields.at(field) : QString();
}

// Accepts whole numbers alone: "1200" passes, while "", "12.5" and "abc" throw.
int twips(const QStringList& fields, int field) {
    bool ok = false;
    const int value = fieldOf(fields, field).toInt(&ok);
    if (!ok)
        throw typeMismatch(fieldOf(fields, field));
    return value;
}

// Takes the height separately so that combo boxes can use ComboHeight instead of the height in
// their row.
QRect placement(const TwipsScale& scale, const QStringList& fields, int height) {
    return scale.rect(twips(fields, Left), twips(fields, Top), twips(fields, Width), height);
}

QRect placement(const TwipsScale& scale, const QStringList& fields) {
    return placement(scale, fields, twips(fields, Height));
}

// Upper and lower case are equal, but there is no default: an empty field or "1" throws instead of
// counting as false.
bool truth(const QStringList& fields, int field) {
    const QString value = fieldOf(fields, field).toUpper();
    if (value == QLatin1String("TRUE"))
        return true;
    if (value == QLatin1String("FALSE"))
        return false;
    throw typeMismatch(fieldOf(fields, field));
}

// An empty index means a control registered by name alone. "0" is not empty and asks for element 0
// of an indexed group.
QWidget& rowControl(const ControlRegistry& frm, const QStringList& fields) {
    const QString index = fieldOf(fields, Index);
    if (index.isEmpty())
        return frm.control(fieldOf(fields, Name));
    bool ok = false;
    const int element = index.toInt(&ok);
    if (!ok)
        throw typeMismatch(index);
    return frm.control(fieldOf(fields, Name), element);
}

// Only the words below name the window itself, exactly as written; anything else names a control.
void applyContainer(ControlRegistry& frm, QWidget& control, const QString& container) {
    if (container.isEmpty())
        return;
    const bool isWindow = container == QLatin1String("FORM") || container == QLatin1String("frmISPDetails") ||
                          container == QLatin1String("frmInsertISP");
    QWidget& parent = isWindow ? frm.form() : frm.control(container);
    if (control.parentWidget() == &parent)
        return;
    // Qt's setParent moves a widget to (0, 0) and hides it, so both states are saved and put back.
    // The numbers stay the same but now count from the new parent: a label at (10, 5) in the
    // window lands at (10, 5) inside the frame.
    const QRect geometry = control.geometry();
    // isHidden gives the control's own state. isVisible would be false for each control of a
    // window that is not shown yet, and they would all end up hidden.
    const bool hidden = control.isHidden();
    control.setParent(&parent);
    control.setGeometry(geometry);
    control.setHidden(hidden);
}

// A picture button's picture fills the button inside its frame.
void fitPicture(QWidget& control) {
    auto* button = qobject_cast<QAbstractButton*>(&control);
    if (!button || !button->text().isEmpty())
        return;
    constexpr int Frame = 8;
    constexpr int Smallest = 16;
    // A button of 40 by 30 gets a picture of 30 - 8 = 22 pixels a side; one of 20 by 20 would get
    // 12 and is raised to 16.
    const int side = qMax(Smallest, qMin(button->width(), button->height()) - Frame);
    button->setIconSize(QSize(side, side));
}

void placeControl(QWidget& control, const TwipsScale& scale, const QStringList& fields) {
    control.setGeometry(placement(scale, fields));
    control.setVisible(truth(fields, Visible));
    control.setEnabled(truth(fields, Enabled));
    // Comes after setGeometry because it measures the button's new size.
    fitPicture(control);
}

// Empty parts are kept, so "Label,Label2,,120" still has 120 at position 3, Left. Even an empty
// row yields one field, which makes fields.at(Type) valid.
QStringList fieldsOf(const QString& row) {
    QStringList fields = row.split(QLatin1Char(','));
    for (QString& field : fields)
        field = field.trimmed();
    return fields;
}

// Lengths in the window's font, grown further where a caption the table shows would not fit its control, but
// never so far that the window leaves its screen.
TwipsScale scaleFor(const ControlRegistry& frm) {
    TwipsScale scale(frm.form().font());
    QSize innerSize;
    for (const QString& row : std::as_const(FormLayoutArray)) {
        const QStringList fields = fieldsOf(row);
        const QString type = fields.at(Type).toUpper();
        if (type == QLatin1String("FORM")) {
            // Read without a check: a bad number becomes 0 here, and applyRow raises the error for
            // the same row later.
            innerSize = QSize(fieldOf(fields, InnerWidth).toInt(), fieldOf(fields, InnerHeight).toInt());
            continue;
        }
        if (type != QLatin1String("LABEL") && type != QLatin1String("COMMANDBUTTON") &&
            type != QLatin1String("CHECKBOX"))
            continue;
        // A row that cannot be read is reported when it is placed.
        try {
            // A hidden caption must not enlarge the whole window.
            if (!truth(fields, Visible))
                continue;
            const int width = twips(fields, Width);
            const int height = twips(fields, Height);
            // Measured at the width the control has under the scale reached so far, which earlier
            // rows may already have increased.
            const QSize needs = CaptionNeeds(rowControl(frm, fields), scale.x(width));
            scale.fitWidth(width, needs.width());
            scale.fitHeight(height, needs.height());
        } catch (const RuntimeError&) {
            continue;
        }
    }
    // Comes last so that the screen's limit wins over the growth the captions asked for.
    scale.fitWithin(innerSize, RoomOnScreen(frm.form()));
    return scale;
}

void applyRow(ControlRegistry& frm, const TwipsScale& scale, const QString& row) {
    const QStringList fields = fieldsOf(row);
    const QString type = fields.at(Type).toUpper();
    if (type.isEmpty())
        return;
    if (type == QLatin1String("FORM")) {
        // The form row stores the height before the width, hence the separate FormField numbers.
        // The window is brought back on the screen after the resize, since its new size may reach
        // past the edge.
        frm.form().resize(scale.size(twips(fields, InnerWidth), twips(fields, InnerHeight)));
        KeepOnScreen(frm.form());
        return;
    }
    if (type == QLatin1String("LINE")) {
        // A line row has two end points instead of a position and a size, so fields 3 to 7 are
        // read through LineField. Container keeps its usual place at 9.
        auto* line = qobject_cast<LayoutLine*>(&frm.control(fieldOf(fields, Name)));
        if (!line)
            throw RuntimeError(438, QStringLiteral("Object doesn't support this property or method"));
        line->setEnds(QPoint(scale.x(twips(fields, X1)), scale.y(twips(fields, Y1))),
                      QPoint(scale.x(twips(fields, X2)), scale.y(twips(fields, Y2))));
        line->setVisible(truth(fields, LineVisible));
        applyContainer(frm, *line, fieldOf(fields, Container));
        return;
    }
    if (type == QLatin1String("COMBOBOX")) {
        // A combo box keeps the height its font gives it, whatever its row says: the design font's, grown with
        // every other length, or more where the style needs it.
        QWidget& combo = rowControl(frm, fields);
        // A combo row with a height of 400 is still placed with 315 before scaling. The size hint
        // can then raise the result but not lower it.
        QRect geometry = placement(scale, fields, ComboHeight);
        geometry.setHeight(qMax(combo.sizeHint().height(), geometry.height()));
        combo.setGeometry(geometry);
        combo.setVisible(truth(fields, Visible));
        combo.setEnabled(truth(fields, Enabled));
        return;
    }
    if (type == QLatin1String("FRAME")) {
        QWidget& frame = frm.control(fieldOf(fields, Name));
        // Placed before the change of parent, because applyContainer carries over the geometry it
        // finds.
        placeControl(frame, scale, fields);
        applyContainer(frm, frame, fieldOf(fields, Container));
        // A frame is drawn behind the controls it surrounds.
        frame.lower();
        return;
    }
    QWidget& control = rowControl(frm, fields);
    placeControl(control, scale, fields);
    // Text boxes, like the combo boxes above, keep their present parent even if their row names a
    // container.
    if (type != QLatin1String("TEXTBOX"))
        applyContainer(frm, control, fieldOf(fields, Container));
}

struct ButtonPictures {
    const char* button;
    qint32 miniature;
    qint32 large; // layouts 3 and 4
    qint32 other; // layouts 1, 2 and any other
};

// Marks a layout for which the button keeps the picture it has.
constexpr qint32 NoPicture = -1;

constexpr ButtonPictures ISPDetailsButtonPictures[] = {
    {"cmdMinimise", 66, 58, 59},      {"cmdPref", 73, 60, 61},          {"cmdFormFiller", 63, 64, 64},
    {"cmdInsert", NoPicture, 77, 72}, {"cmdUpdate", NoPicture, 76, 71}, {"cmdUpgrade", NoPicture, 75, 68},
    {"cmdRemove", NoPicture, 67, 70},
};

} // namespace

// Replaces the earlier layout completely. A null entry becomes an empty row, which ApplyLayoutRows
// skips.
void SetLayoutRows(std::span<const char* const> rows) {
    FormLayoutArray.clear();
    for (const char* row : rows)
        FormLayoutArray.append(row ? QString::fromLatin1(row) : QString());
}

// The window is recognised by its object name, in any letter case. For another window this returns
// before anything is hidden or moved.
void ApplyScreenLayout(ScreenLayoutId layoutId, ControlRegistry& frm, bool editMode) {
    const QString window = frm.form().objectName().toUpper();
    if (window == QLatin1String("FRMISPDETAILS"))
        DefineISPDetailsLayout(layoutId, frm);
    else if (window == QLatin1String("FRMINSERTISP"))
        DefineInsertISPLayout(layoutId, editMode);
    else
        return;
    // Rows show just the controls they name. Without hiding first, a control absent from the new
    // layout would stay visible from the previous one.
    HideAllControlsExceptMainMenu(frm);
    ApplyLayoutRows(frm);
}

void ApplyLayoutRows(ControlRegistry& frm) {
    // Worked out once for the whole table, so that the controls keep their proportions to one
    // another and to the window.
    const TwipsScale scale = scaleFor(frm);
    for (const QString& row : std::as_const(FormLayoutArray)) {
        if (!row.isEmpty())
            applyRow(frm, scale, row);
    }
}

void DefineISPDetailsLayout(ScreenLayoutId layoutId, ControlRegistry& frm) {
    using Definer = void (*)();
    constexpr Definer definers[] = {DefineISPDetailsLayout0, DefineISPDetailsLayout1, DefineISPDetailsLayout2,
                                    DefineISPDetailsLayout3, DefineISPDetailsLayout4};
    // The number indexes the table directly, so both ends are checked. Anything outside 0 to 4 is
    // reported and shown as layout 1.
    if (layoutId < 0 || layoutId >= static_cast<ScreenLayoutId>(std::size(definers))) {
        MsgBox(QStringLiteral("Undefined Layout!"), mb::Critical);
        DefineISPDetailsLayout1();
        return;
    }
    definers[layoutId]();
    SetISPDetailsButtonImages(layoutId, frm);
}

void DefineInsertISPLayout(ScreenLayoutId layoutId, bool editMode) {
    switch (layoutId) {
    // Layout 0 has no table of its own in this window and shares the full one with layout 4.
    case 0:
    case 4:
        DefineInsertISPLayoutFull(editMode);
        break;
    case 1:
        DefineInsertISPLayoutSmall(editMode);
        break;
    case 2:
        DefineInsertISPLayoutMedium(editMode);
        break;
    case 3:
        DefineInsertISPLayoutWide(editMode);
        break;
    default:
        MsgBox(QStringLiteral("Undefined Layout!"), mb::Critical);
        DefineInsertISPLayoutFull(false);
        break;
    }
}

void HideAllControlsExceptMainMenu(ControlRegistry& frm) {
    // The pop-up menu's entries are actions, not registered controls, so they keep their state.
    for (QWidget* control : frm.all())
        control->setVisible(false);
}

void SetISPDetailsButtonImages(ScreenLayoutId layoutId, ControlRegistry& frm) {
    for (const ButtonPictures& entry : ISPDetailsButtonPictures) {
        // For cmdMinimise, layout 0 gives picture 66, layouts 3 and 4 give 58, and layouts 1 and 2
        // give 59. cmdInsert has no picture for layout 0 and is skipped there.
        const qint32 picture =
            layoutId == 0 ? entry.miniature : (layoutId == 3 || layoutId == 4 ? entry.large : entry.other);
        if (picture == NoPicture)
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(&frm.control(QString::fromLatin1(entry.button))))
            ShowButtonPicture(*button, picture);
    }
}
