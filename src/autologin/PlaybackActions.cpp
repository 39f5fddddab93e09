/*
 * Turns recorded login steps into changes to a page and keeps track of which were played.
 * PlaybackActions finds the element of each open step through FindRecordedElement and builds a
 * plan; once the page has carried it out, MarkPlayed takes the results and sets Actioned, the flag
 * that keeps a step out of later plans. The plan refers to steps by index, so the list must keep
 * its order between the two calls. The remaining functions read or fill the start step, which
 * holds the login's address and is no action on a page.
 */
#include "autologin/PlaybackActions.h"

#include "autologin/basIEAutomation.h"

#include <algorithm>

namespace {

PageAction actionOn(const PageDocument& doc, const PageElement& element, PageAction::Kind kind) {
    PageAction action;
    action.frame = doc.frame;
    action.path = element.path;
    action.tag = element.tag;
    action.kind = kind;
    return action;
}

// What a step does to its element at a fill level; nothing for a type or tag that asks for nothing.
std::optional<PageAction> stepAction(const PageDocument& doc, const PageElement& element,
                                     const clsAutoFillTableType& step, qint32 fillLevel) {
    const QString tag = step.Field_Element.toUpper();
    const QString type = step.Field_Type.toUpper();
    // The level decides about clicks alone; fields are set at whatever level is passed.
    const bool clicks = fillLevel == filllevel::FullLogin;
    if (tag == QLatin1String("INPUT")) {
        if (type == QLatin1String("IMAGE") || type == QLatin1String("SUBMIT")) {
            if (clicks)
                return actionOn(doc, element, PageAction::Kind::Click);
        } else if (type == QLatin1String("PASSWORD") || type == QLatin1String("TEXT")) {
            PageAction action = actionOn(doc, element, PageAction::Kind::SetValue);
            action.text = step.Value_To_Set;
            return action;
        } else if (type == QLatin1String("RADIO") || type == QLatin1String("CHECKBOX")) {
            PageAction action = actionOn(doc, element, PageAction::Kind::SetChecked);
            // A recorded radio button was the one chosen, so it is set on; a check box takes its
            // recorded state, which may be off.
            action.checked = type == QLatin1String("RADIO") || step.CheckBox_Value;
            return action;
        }
    } else if (tag == QLatin1String("SELECT")) {
        // A choice recorded without a value can be told only by its position in the list, so the
        // index is used then.
        PageAction action = actionOn(
            doc, element, step.Value_To_Set.isEmpty() ? PageAction::Kind::SelectIndex : PageAction::Kind::SetValue);
        action.text = step.Value_To_Set;
        action.index = step.Dropdown_Index;
        return action;
    } else if (clicks && (tag == QLatin1String("BUTTON") || tag == QLatin1String("A") || tag == QLatin1String("IMG"))) {
        return actionOn(doc, element, PageAction::Kind::Click);
    }
    return std::nullopt;
}

} // namespace

PlaybackPlan PlaybackActions(const PageSnapshot& page, QList<clsAutoFillTableType>& steps, qint32 fillLevel,
                             const QUrl& loginPage) {
    PlaybackPlan plan;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        clsAutoFillTableType& step = steps[i];
        if (step.Actioned)
            continue;
        const PageDocument* doc = page.document(step.Parent_Frame_Number);
        // Recorded values may include a password, so a frame of another origin than the login page
        // gets none of them.
        if (!doc || !sameOrigin(QUrl(doc->address), loginPage))
            continue;
        // A step not found stays open and is tried again on the next page. The start step ends
        // here too: its Field_Element is empty or NetworkLoginSiteKept, which is no tag
        // FindRecordedElement accepts.
        const PageElement* element = FindRecordedElement(*doc, step);
        if (!element)
            continue;
        // For a text, a password and a submit step at indexes 0, 1 and 2, level Fill plans 0 and 1
        // and marks 2 at once; FullLogin plans all three.
        if (const std::optional<PageAction> action = stepAction(*doc, *element, step, fillLevel)) {
            plan.actions.append(*action);
            plan.steps.append(i);
        } else {
            step.Actioned = true;
        }
    }
    return plan;
}

qsizetype MarkPlayed(const PlaybackPlan& plan, const QList<PageActionResult>& results,
                     QList<clsAutoFillTableType>& steps) {
    qsizetype made = 0;
    // Results are matched to the plan by position; where there are fewer results, the steps beyond
    // them stay open.
    for (qsizetype i = 0; i < plan.steps.size() && i < results.size(); ++i) {
        if (results[i].outcome != PageActionOutcome::Done)
            continue;
        steps[plan.steps[i]].Actioned = true;
        ++made;
    }
    return made;
}

bool StepsRemain(const QList<clsAutoFillTableType>& steps) {
    return std::any_of(steps.cbegin(), steps.cend(), [](const clsAutoFillTableType& step) {
        // Position 0 is left out, since the start step is never played and would keep this true
        // for good.
        return step.Event_Order_Position >= 1 && !step.Actioned;
    });
}

const clsAutoFillTableType* StartStep(const QList<clsAutoFillTableType>& steps) {
    const auto start = std::find_if(steps.cbegin(), steps.cend(), [](const clsAutoFillTableType& step) {
        return step.Associated_Field == 0 && step.Event_Order_Position == 0;
    });
    // The pointer leads into the caller's list and holds only until that list changes.
    return start == steps.cend() ? nullptr : &*start;
}

bool KeepNetworkLoginSite(clsAutoFillTableType& start, const QUrl& askedAt) {
    // Only a web site asks for a user name and password.
    if (!isBrowsableAddress(askedAt) || askedAt.host().isEmpty())
        return false;
    start.Field_Name = siteOf(askedAt).toString(QUrl::FullyEncoded);
    start.Field_Element = NetworkLoginSiteKept;
    return true;
}

QUrl NetworkLoginSite(const clsAutoFillTableType& start) {
    // With the mark set there is no fallback to Field_ID, which may be the address of another
    // site.
    if (start.Field_Element == NetworkLoginSiteKept)
        return browsableAddress(start.Field_Name);
    const QUrl asked = browsableAddress(start.Field_Name);
    return asked.isEmpty() ? browsableAddress(start.Field_ID) : asked;
}
