/*
 * Feeds hand-made page events to LoginRecording and checks the steps and the outcome that come
 * back. UserHasActioned takes the event, the bound field or -1, the recording status and the page
 * address; clicks, drops and changes add a step or update the one for the same element, while an
 * unload decides whether the steps make up a login and, if so, appends the start step. startPage
 * begins anew for the next page, and recordNetworkLogin puts a lone start step in place of the
 * recording. The steps gather in RecordedSteps, which the tests read directly.
 */
#include "PageFixtures.h"

#include "autologin/LoginRecording.h"
#include "autologin/PlaybackActions.h"
#include "autologin/RecordingStatus.h"

#include <gtest/gtest.h>

namespace {

using namespace pagefixtures;
using Outcome = LoginRecording::Outcome;

const QString Page = QStringLiteral("http://127.0.0.1/login");

class Recording : public testing::Test {
protected:
    void SetUp() override {
        doc = document(Page);
        doc.forms = {form("login", "lf", "/check")};
        recording.ServiceName = QStringLiteral("Bank");
    }

    PageEvent event(PageEvent::Kind kind, const PageElement& e, int frame = 0) const {
        PageEvent ev;
        ev.kind = kind;
        ev.frame = frame;
        ev.address = Page;
        ev.element = e;
        return ev;
    }

    Outcome act(PageEvent::Kind kind, const PageElement& e, qint16 field = -1,
                qint32 status = recording::AwaitingUser) {
        return recording.UserHasActioned(event(kind, e), field, status, Page);
    }

    // The form at index 0 of doc becomes the element's parent, so doc.forms must be filled before
    // this is called.
    PageElement boxed(const char* tag, const char* type, const char* name, const char* value = "") const {
        return inForm(element(tag, type, name, name, value), doc, 0);
    }

    PageDocument doc;
    LoginRecording recording;
};

TEST_F(Recording, EachEventKindTagAndTypeIsRecordedOrIgnored) {
    using K = PageEvent::Kind;
    // A link counts as a login action only with a script behind it, in its address or as a click
    // handler; the plain link is the counterexample.
    PageElement scriptedLink = boxed("A", "", "js");
    scriptedLink.href = QStringLiteral("javascript:send()");
    PageElement clickLink = boxed("A", "", "oc");
    clickLink.hasOnclick = true;
    PageElement plainLink = boxed("A", "", "plain");
    plainLink.href = QStringLiteral("http://127.0.0.1/help");
    PageElement linkedImage = boxed("IMG", "", "pic");
    // The image itself is plain; the link among its ancestors is what makes its click count.
    linkedImage.ancestors.prepend(PageAncestor{"A", "", "", "", "", true});
    PageElement plainImage = boxed("IMG", "", "still");
    struct Case {
        K kind;
        PageElement element;
        bool recorded;
    };
    // Clicks into text and password boxes are ignored, since those boxes are recorded through the
    // drop that fills them.
    const Case cases[] = {
        {K::Click, boxed("INPUT", "text", "user"), false},
        {K::Click, boxed("INPUT", "password", "pass"), false},
        {K::Click, boxed("INPUT", "submit", "go"), true},
        {K::Click, boxed("INPUT", "image", "img"), true},
        {K::Click, boxed("INPUT", "radio", "r"), true},
        {K::Click, boxed("INPUT", "checkbox", "c"), true},
        {K::Click, boxed("INPUT", "button", "b"), true},
        {K::Click, boxed("BUTTON", "submit", "bt"), true},
        {K::Click, boxed("SELECT", "select-one", "s"), true},
        {K::Click, scriptedLink, true},
        {K::Click, clickLink, true},
        {K::Click, plainLink, false},
        {K::Click, linkedImage, true},
        {K::Click, plainImage, false},
        {K::Click, boxed("DIV", "", "d"), false},
        {K::Drop, boxed("INPUT", "text", "user"), true},
        {K::Drop, boxed("TEXTAREA", "textarea", "t"), true},
        {K::Change, boxed("SELECT", "select-one", "s"), true},
    };
    for (const Case& c : cases) {
        // A fresh recording for each case keeps the count at 0 or 1 and rules out Updated, which a
        // repeated element such as "user" or "s" could give.
        LoginRecording fresh;
        const Outcome outcome = fresh.UserHasActioned(event(c.kind, c.element), -1, recording::AwaitingUser, Page);
        EXPECT_EQ(outcome, c.recorded ? Outcome::Recorded : Outcome::Ignored) << c.element.name.toStdString();
        EXPECT_EQ(fresh.RecordedSteps.size(), c.recorded ? 1 : 0) << c.element.name.toStdString();
    }
}

TEST_F(Recording, ADropRecordsTheBoundFieldAndItsFormAndASecondDropUpdatesIt) {
    const PageElement pass = boxed("INPUT", "password", "pass");
    EXPECT_EQ(act(PageEvent::Kind::Drop, pass, 3), Outcome::Recorded);
    ASSERT_EQ(recording.RecordedSteps.size(), 1);
    // This reference holds only until the next action: a new step can move the list's storage, so
    // later checks index the list again.
    const clsAutoFillTableType& step = recording.RecordedSteps[0];
    EXPECT_EQ(step.Service_Name, "Bank");
    EXPECT_EQ(step.Associated_Field, 3);
    EXPECT_EQ(step.Event_Order_Position, 1);
    EXPECT_EQ(step.Field_Element, "INPUT");
    EXPECT_EQ(step.Field_Type, "password");
    EXPECT_EQ(step.Field_Name, "pass");
    EXPECT_EQ(step.Value_To_Set, "");
    EXPECT_EQ(step.Parent_Form_Name, "login");
    EXPECT_EQ(step.Parent_Form_ID, "lf");
    EXPECT_EQ(step.Parent_Form_Action, "/check");

    EXPECT_EQ(act(PageEvent::Kind::Drop, pass, 2), Outcome::Updated);
    ASSERT_EQ(recording.RecordedSteps.size(), 1);
    EXPECT_EQ(recording.RecordedSteps[0].Associated_Field, 3) << "the first binding stays";

    PageElement box = boxed("INPUT", "checkbox", "keep", "yes");
    // The same box is clicked twice, first on and then off; one step remains for it and holds the
    // last state.
    box.checked = true;
    act(PageEvent::Kind::Click, box);
    box.checked = false;
    EXPECT_EQ(act(PageEvent::Kind::Click, box), Outcome::Updated);
    EXPECT_FALSE(recording.RecordedSteps.last().CheckBox_Value);
    EXPECT_EQ(recording.RecordedSteps.last().Associated_Field, -1) << "a click is bound to no field";
}

TEST_F(Recording, ADropFromOutsideTheProgramAndActionsDuringANetworkDialog) {
    act(PageEvent::Kind::Drop, boxed("INPUT", "text", "user"));
    ASSERT_EQ(recording.RecordedSteps.size(), 1);
    EXPECT_EQ(recording.RecordedSteps[0].Associated_Field, -1) << "not bound to a field of the password screen";

    // While a network dialog is open, a click on the page is not recorded, even on a button that
    // counts otherwise.
    for (qint32 status : {recording::NetworkDialog, recording::NetworkDialogValueCopied})
        EXPECT_EQ(act(PageEvent::Kind::Click, boxed("INPUT", "submit", "go"), -1, status), Outcome::Ignored);
    EXPECT_EQ(recording.RecordedSteps.size(), 1);
}

TEST_F(Recording, LeavingThePageCompletesALoginWithTheStartStepLast) {
    act(PageEvent::Kind::Drop, boxed("INPUT", "text", "user"), 2);
    act(PageEvent::Kind::Drop, boxed("INPUT", "password", "pass"), 3);
    act(PageEvent::Kind::Click, boxed("INPUT", "submit", "go", "Log in"));
    PageEvent unload;
    unload.kind = PageEvent::Kind::Unload;
    EXPECT_EQ(recording.UserHasActioned(unload, -1, recording::ActionRecorded, Page), Outcome::Completed);
    ASSERT_EQ(recording.RecordedSteps.size(), 4);
    // The count leaves out the start step: 3 actions, 4 entries in the list.
    EXPECT_EQ(recording.RecordedStepCount, 3);
    const clsAutoFillTableType& start = recording.RecordedSteps.last();
    // Position 0 and field 0 are what StartStep looks for, so the start step can be found at any
    // place in the list.
    EXPECT_EQ(start.Event_Order_Position, 0);
    EXPECT_EQ(start.Associated_Field, 0);
    EXPECT_EQ(start.Field_ID, Page);
    EXPECT_EQ(start.Field_Type, "");
    EXPECT_EQ(start.Field_Element, "");
    EXPECT_EQ(recording.RecordedSteps[2].Value_To_Set, "Log in");
    EXPECT_EQ(recording.RecordedSteps[2].Event_Order_Position, 3);
}

TEST_F(Recording, APageWithoutALoginDoesNotCompleteAndTheNextPageStartsAfresh) {
    PageEvent unload;
    unload.kind = PageEvent::Kind::Unload;
    act(PageEvent::Kind::Drop, boxed("INPUT", "text", "user"), 2);
    EXPECT_EQ(recording.UserHasActioned(unload, -1, recording::ActionRecorded, Page), Outcome::Incomplete)
        << "one action is not a login";

    recording.startPage();
    // Two actions this time, but a radio button and a submit button fill no box, so the other
    // condition fails. The page above had a filled box but just one step.
    act(PageEvent::Kind::Click, boxed("INPUT", "radio", "r", "a"));
    act(PageEvent::Kind::Click, boxed("INPUT", "submit", "go"));
    EXPECT_EQ(recording.UserHasActioned(unload, -1, recording::ActionRecorded, Page), Outcome::Incomplete)
        << "no box was filled";
    ASSERT_EQ(recording.RecordedSteps.size(), 2) << "the page before was replaced";
    EXPECT_EQ(recording.RecordedSteps[0].Field_Name, "r");
}

TEST_F(Recording, OnlyTheDocumentHoldingTheStepsCompletesTheLoginWhenItUnloads) {
    struct Case {
        int stepsFrame;
        int unloadedFrame;
        Outcome outcome;
    };
    // An unload ends the recording when it is that of the steps' own frame or of frame 0, the top
    // document, which takes its frames with it. Steps in frame 1 thus outlive the unload of frame
    // 2.
    const Case cases[] = {
        {0, 1, Outcome::Ignored},   {0, 0, Outcome::Completed}, {1, 2, Outcome::Ignored},
        {1, 1, Outcome::Completed}, {1, 0, Outcome::Completed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stepsFrame << " " << c.unloadedFrame);
        LoginRecording login;
        // Two filled boxes are enough for a login, so only the frame numbers decide the outcome.
        for (const char* name : {"user", "pass"}) {
            PageEvent drop = event(PageEvent::Kind::Drop, boxed("INPUT", "text", name), c.stepsFrame);
            login.UserHasActioned(drop, 2, recording::AwaitingUser, Page);
        }
        PageEvent unload;
        unload.kind = PageEvent::Kind::Unload;
        unload.frame = c.unloadedFrame;
        EXPECT_EQ(login.UserHasActioned(unload, -1, recording::ActionRecorded, Page), c.outcome);
        EXPECT_EQ(login.RecordedStepCount, 2);
        EXPECT_EQ(login.RecordedSteps.size(), c.outcome == Outcome::Completed ? 3 : 2);
    }
}

TEST_F(Recording, ANetworkLoginIsItsStartStepAlone) {
    // This click must vanish: a network login replaces what was recorded before it.
    act(PageEvent::Kind::Click, boxed("INPUT", "submit", "go"));
    // The address loses its outer spaces and final slash, so it ends in "/area". The asking
    // address is cut to its origin, so "/gate?x=1" is dropped.
    ASSERT_TRUE(recording.recordNetworkLogin(QStringLiteral("  http://127.0.0.1:8080/area/ "),
                                             QUrl(QStringLiteral("http://127.0.0.1:8081/gate?x=1"))));
    ASSERT_EQ(recording.RecordedSteps.size(), 1);
    EXPECT_EQ(recording.RecordedSteps[0].Field_ID, "http://127.0.0.1:8080/area");
    EXPECT_EQ(recording.RecordedSteps[0].Field_Name, "http://127.0.0.1:8081") << "the site that asked";
    EXPECT_EQ(recording.RecordedSteps[0].Field_Type, "NETWORK");
    EXPECT_EQ(recording.RecordedSteps[0].Event_Order_Position, 0);

    // Without this mark NetworkLoginSite would fall back to the login address when the site is
    // empty.
    EXPECT_EQ(recording.RecordedSteps[0].Field_Element, NetworkLoginSiteKept) << "the site is said to be kept";

    // The site that asked is unknown: nothing is recorded, and the recording so far stays.
    EXPECT_FALSE(recording.recordNetworkLogin(QStringLiteral("http://127.0.0.1:9090/other"), QUrl()));
    ASSERT_EQ(recording.RecordedSteps.size(), 1);
    EXPECT_EQ(recording.RecordedSteps[0].Field_ID, "http://127.0.0.1:8080/area");
    EXPECT_EQ(recording.RecordedSteps[0].Field_Name, "http://127.0.0.1:8081");
}

} // namespace
