/*
 * Builds the list of login steps from the events of a web page. Each click, change or drop either
 * updates the step already kept for its element or adds a new one, and the unload that follows a
 * usable login closes the list with a start step holding the page address. RecordedStepCount
 * counts only the steps on elements, so the list can be one longer than the count. A network login
 * has no page elements and is kept as a start step alone.
 */
#include "autologin/LoginRecording.h"

#include "autologin/PlaybackActions.h"
#include "autologin/RecordingStatus.h"
#include "autologin/basIEAutomation.h"

#include <algorithm>

namespace {

// Only the page's type is put in capitals, so the types passed in must be in capitals already.
bool typeIn(const QString& type, std::initializer_list<QLatin1String> types) {
    const QString upper = type.toUpper();
    return std::any_of(types.begin(), types.end(), [&upper](QLatin1String t) { return upper == t; });
}

// The state a step keeps of its element, taken again when the same element is used again.
void takeState(clsAutoFillTableType& step, const PageElement& element) {
    const QString tag = element.tag.toUpper();
    if (tag == QLatin1String("SELECT")) {
        step.Value_To_Set = element.value;
        step.Dropdown_Index = static_cast<qint16>(element.selectedIndex);
    } else if (tag == QLatin1String("INPUT")) {
        // A checkbox keeps its tick, other inputs their value.
        if (element.type.toUpper() == QLatin1String("CHECKBOX"))
            step.CheckBox_Value = element.checked;
        else
            step.Value_To_Set = element.value;
    }
}

} // namespace

void LoginRecording::clear() {
    RecordedSteps.clear();
    RecordedStepCount = 0;
}

// Unload is handled before the network dialog is considered, so a page that goes while the dialog
// shows can still complete a recording.
LoginRecording::Outcome LoginRecording::UserHasActioned(const PageEvent& event, qint16 boundField,
                                                        qint32 recordingStatus, const QString& pageAddress) {
    switch (event.kind) {
    case PageEvent::Kind::Unload:
        // A frame that reloads itself (an advert, a clock) is not the login leaving the page.
        if (event.frame != 0 && !holdsRecordedStep(event.frame))
            return Outcome::Ignored;
        // The steps stay as they are, and recording can go on with the next page.
        if (!loginRecorded())
            return Outcome::Incomplete;
        // The start step is appended without raising the count, so a step recorded later takes its
        // place.
        appendStartStep(pageAddress, QString());
        return Outcome::Completed;
    case PageEvent::Kind::Click:
        if (!recordsClick(event.element))
            return Outcome::Ignored;
        break;
    case PageEvent::Kind::Change:
    case PageEvent::Kind::Drop:
        break;
    }
    if (recording::networkDialogShown(recordingStatus))
        return Outcome::Ignored;
    // Only a drop binds the step to a field of the service; -1 stands for no field.
    return record(event, event.kind == PageEvent::Kind::Drop ? boundField : qint16(-1));
}

// Takes clicks that act on the page. A plain link is left out unless it has a click handler or a
// script address, and an image needs an enclosing link with a handler. A click into a text box is
// left out too; its text comes with the change event.
bool LoginRecording::recordsClick(const PageElement& element) {
    const QString tag = element.tag.toUpper();
    if (tag == QLatin1String("A"))
        return element.hasOnclick || IsScriptURL(element.href);
    if (tag == QLatin1String("IMG")) {
        const std::optional<PageAncestor> anchor = GetEnclosingAnchor(element);
        return anchor && anchor->hasOnclick;
    }
    if (tag == QLatin1String("INPUT")) {
        return typeIn(element.type, {QLatin1String("RADIO"), QLatin1String("IMAGE"), QLatin1String("SUBMIT"),
                                     QLatin1String("BUTTON"), QLatin1String("CHECKBOX")});
    }
    return tag == QLatin1String("BUTTON") || tag == QLatin1String("SELECT");
}

LoginRecording::Outcome LoginRecording::record(const PageEvent& event, qint16 boundField) {
    const PageElement& element = event.element;
    if (RecordedStepCount > 0) {
        const int known = FindRecordedRowForEvent(element, RecordedSteps, event.frame);
        // An element used again keeps its first place in the order and only its state is renewed.
        if (known != -1) {
            takeState(RecordedSteps[known], element);
            return Outcome::Updated;
        }
    }
    // Cuts off a start step left by an earlier unload: with a count of 2 and three entries, the
    // third goes and the new step becomes the third.
    RecordedSteps.resize(RecordedStepCount);
    clsAutoFillTableType step;
    step.Service_Name = ServiceName;
    step.Associated_Field = boundField;
    step.Field_ID = element.id;
    step.Field_Element = element.tag;
    step.Field_Name = element.name;
    step.Field_Type = element.type;
    if (const std::optional<PageAncestor> form = GetParentForm(element)) {
        step.Parent_Form_Name = form->name;
        step.Parent_Form_Action = form->action;
        step.Parent_Form_ID = form->id;
    }
    step.Parent_Frame_Number = static_cast<qint16>(event.frame);
    const QString tag = element.tag.toUpper();
    if (tag == QLatin1String("SELECT"))
        step.Dropdown_Index = static_cast<qint16>(element.selectedIndex);
    // A link has no value to fill in, so its address is kept here instead.
    step.Value_To_Set = tag == QLatin1String("A") ? element.href : element.value;
    if (tag == QLatin1String("IMG") ||
        (tag == QLatin1String("INPUT") && typeIn(element.type, {QLatin1String("IMAGE")}))) {
        step.Image_Source = element.src;
        step.Image_Alternative = element.alt;
    }
    if (typeIn(element.type, {QLatin1String("CHECKBOX")}))
        step.CheckBox_Value = element.checked;
    // Places start at 1, since 0 belongs to the start step: with two steps recorded, the next gets
    // 3.
    step.Event_Order_Position = static_cast<qint16>(RecordedStepCount + 1);
    RecordedSteps.append(step);
    ++RecordedStepCount;
    return Outcome::Recorded;
}

bool LoginRecording::holdsRecordedStep(int frame) const {
    // Looks at the counted steps only, so an appended start step does not pass for a step in a
    // frame.
    const qsizetype count = std::min<qsizetype>(RecordedStepCount, RecordedSteps.size());
    return std::any_of(RecordedSteps.cbegin(), RecordedSteps.cbegin() + count,
                       [frame](const clsAutoFillTableType& step) { return step.Parent_Frame_Number == frame; });
}

// Needs two counted steps and, among them, a text box, password box or list: a password and a
// button will do, two buttons will not.
bool LoginRecording::loginRecorded() const {
    if (RecordedStepCount <= 1)
        return false;
    return std::any_of(RecordedSteps.cbegin(), RecordedSteps.cend(), [](const clsAutoFillTableType& step) {
        const QString tag = step.Field_Element.toUpper();
        return tag == QLatin1String("SELECT") ||
               (tag == QLatin1String("INPUT") &&
                typeIn(step.Field_Type, {QLatin1String("TEXT"), QLatin1String("PASSWORD")}));
    });
}

// Replaces whatever was recorded, but only once the asking site has been kept in the step; on
// false the earlier steps stay. Spaces around the address and one closing slash are dropped.
bool LoginRecording::recordNetworkLogin(const QString& address, const QUrl& askedAt) {
    QString trimmed = address.trimmed();
    if (trimmed.endsWith(u'/'))
        trimmed.chop(1);
    clsAutoFillTableType start = startStep(trimmed, QStringLiteral("NETWORK"));
    if (!KeepNetworkLoginSite(start, askedAt))
        return false;
    RecordedSteps = {start};
    // The start step is not counted, so the next element recorded would remove it.
    RecordedStepCount = 0;
    return true;
}

// The address goes into Field_ID, where the playback looks for it; the type is empty for a login
// on a page.
clsAutoFillTableType LoginRecording::startStep(const QString& address, const QString& type) const {
    clsAutoFillTableType start;
    start.Service_Name = ServiceName;
    start.Associated_Field = 0;
    start.Event_Order_Position = 0;
    start.Field_ID = address;
    start.Field_Type = type;
    return start;
}

void LoginRecording::appendStartStep(const QString& address, const QString& type) {
    RecordedSteps.append(startStep(address, type));
}
