/*
 * Checks how a recorded login becomes changes to a page, using a hand-built page snapshot in place
 * of a browser. PlaybackActions matches the steps against the snapshot and returns a plan; the
 * page's answers, one for each action, go to MarkPlayed, which sets Actioned on the steps that
 * succeeded; StepsRemain then tells whether anything is left for a later page. The steps list
 * carries the state between these calls, so a test that runs several cases works on a copy.
 * Further tests cover start steps, the site kept for a network login and the comparison of
 * origins.
 */
#include "PageFixtures.h"

#include "autologin/PlaybackActions.h"

#include <gtest/gtest.h>

namespace {

using namespace pagefixtures;

const QUrl LoginPage(QStringLiteral("http://127.0.0.1:4000/login"));

// A login page and its recording: user name, password, a remembered choice, a kept check box, and the
// login button.
class Playback : public testing::Test {
protected:
    void SetUp() override {
        PageDocument doc = document(LoginPage.toString());
        doc.forms = {form("login", "lf", "/check")};
        doc.elements = {inForm(element("INPUT", "text", "user", "u"), doc, 0),
                        inForm(element("INPUT", "password", "pass", "p"), doc, 0),
                        inForm(element("SELECT", "select-one", "lang", "l"), doc, 0),
                        inForm(element("INPUT", "checkbox", "keep", "k", "yes"), doc, 0),
                        inForm(element("INPUT", "submit", "go", "g", "Log in"), doc, 0)};
        page.documents = {doc};
        for (qsizetype i = 0; i < doc.elements.size(); ++i) {
            clsAutoFillTableType step = stepFor(doc.elements[i], doc.forms[0]);
            step.Event_Order_Position = static_cast<qint16>(i + 1);
            steps.append(step);
        }
        steps[0].Value_To_Set = QStringLiteral("alice");
        steps[1].Value_To_Set = QStringLiteral("s3cret");
        steps[2].Value_To_Set = QString();
        steps[2].Dropdown_Index = 2;
        steps[3].CheckBox_Value = true;
        clsAutoFillTableType start;
        start.Field_ID = LoginPage.toString();
        // From here each step stands one place after its element: steps[1] is the user name,
        // steps[2] the password and steps[5] the login button. The start step gets only its
        // address and leaves position and field at their defaults, which is how StartStep knows
        // it.
        steps.prepend(start);
    }

    PageSnapshot page;
    QList<clsAutoFillTableType> steps;
};

// The page made every change it was given.
QList<PageActionResult> allDone(const PlaybackPlan& plan) {
    // Results pair with actions by place, so the list must be as long as the plan; a test spoils
    // an answer by its index.
    QList<PageActionResult> results(plan.actions.size());
    for (PageActionResult& result : results)
        result.outcome = PageActionOutcome::Done;
    return results;
}

TEST_F(Playback, EachFillLevelFillsAndClicksWhatItShould) {
    using K = PageAction::Kind;
    struct Case {
        qint32 level;
        QList<K> kinds;
    };
    const Case cases[] = {
        {filllevel::Fill, {K::SetValue, K::SetValue, K::SelectIndex, K::SetChecked}},
        {filllevel::FullLogin, {K::SetValue, K::SetValue, K::SelectIndex, K::SetChecked, K::Click}},
    };
    for (const Case& c : cases) {
        // Marking changes the steps, so each level starts from a copy with nothing played.
        QList<clsAutoFillTableType> played = steps;
        const PlaybackPlan plan = PlaybackActions(page, played, c.level, LoginPage);
        const QList<PageAction>& actions = plan.actions;
        QList<K> kinds;
        for (const PageAction& action : actions)
            kinds.append(action.kind);
        EXPECT_EQ(kinds, c.kinds) << c.level;
        ASSERT_GE(actions.size(), 4);
        EXPECT_EQ(actions[0].text, "alice");
        EXPECT_EQ(actions[0].path, page.documents[0].elements[0].path);
        EXPECT_EQ(actions[0].tag, "INPUT");
        EXPECT_EQ(actions[1].text, "s3cret");
        EXPECT_EQ(actions[2].index, 2);
        EXPECT_TRUE(actions[3].checked);
        EXPECT_TRUE(StepsRemain(played)) << "nothing is played before the page made it";
        // At the Fill level the plan holds 4 actions for 5 recorded steps, and MarkPlayed returns
        // 4. StepsRemain must be false all the same, or the held-back click would count as work
        // still to do.
        EXPECT_EQ(MarkPlayed(plan, allDone(plan), played), actions.size());
        EXPECT_FALSE(StepsRemain(played)) << "a suppressed click still counts as played";
        EXPECT_TRUE(PlaybackActions(page, played, c.level, LoginPage).actions.isEmpty()) << "a step is played once";
    }
}

TEST_F(Playback, OnlyTheChangesThePageMadeCountAsPlayed) {
    const PlaybackPlan plan = PlaybackActions(page, steps, filllevel::FullLogin, LoginPage);
    QList<PageActionResult> results = allDone(plan);
    // Answer 1 belongs to steps[2], the password, and answer 4 to steps[5], the click, because the
    // start step has no action. Of five actions that leaves 3 to mark.
    results[1].outcome = PageActionOutcome::OtherSite;
    results[4].outcome = PageActionOutcome::NoElement;
    EXPECT_EQ(MarkPlayed(plan, results, steps), 3);
    EXPECT_TRUE(steps[1].Actioned);
    EXPECT_FALSE(steps[2].Actioned) << "the password the page refused";
    EXPECT_FALSE(steps[5].Actioned);
    const PlaybackPlan again = PlaybackActions(page, steps, filllevel::FullLogin, LoginPage);
    ASSERT_EQ(again.actions.size(), 2);
    EXPECT_EQ(again.actions[0].text, "s3cret");
    EXPECT_EQ(MarkPlayed(again, {}, steps), 0) << "no answer, nothing made";
}

TEST_F(Playback, OnlyPagesOfTheLoginSiteAreFilled) {
    // The steps fit the page in each case, so the address alone must hold the fill back: another
    // port, another scheme, another host, and an address with no host at all.
    for (const char* address :
         {"http://127.0.0.1:4001/login", "https://127.0.0.1:4000/login", "http://evil.example/login", "about:blank"}) {
        page.documents[0].address = QString::fromLatin1(address);
        QList<clsAutoFillTableType> played = steps;
        EXPECT_TRUE(PlaybackActions(page, played, filllevel::FullLogin, LoginPage).actions.isEmpty()) << address;
        EXPECT_TRUE(StepsRemain(played)) << address;
    }
    page.documents[0].address = QStringLiteral("http://127.0.0.1:4000/login?again=1");
    EXPECT_EQ(PlaybackActions(page, steps, filllevel::FullLogin, LoginPage).actions.size(), 5);
}

TEST_F(Playback, AStepOfAMissingFrameOrElementIsLeftForTheNextPage) {
    // The snapshot has a single document, so frame 2 does not exist, and no element is called
    // "renamed". With the click held back by the Fill level, 2 of the 5 steps are left to plan.
    steps[1].Parent_Frame_Number = 2;
    steps[2].Field_Name = QStringLiteral("renamed");
    const PlaybackPlan plan = PlaybackActions(page, steps, filllevel::Fill, LoginPage);
    EXPECT_EQ(plan.actions.size(), 2);
    MarkPlayed(plan, allDone(plan), steps);
    EXPECT_FALSE(steps[1].Actioned);
    EXPECT_FALSE(steps[2].Actioned);
    EXPECT_TRUE(steps[3].Actioned);
    EXPECT_TRUE(StepsRemain(steps));
}

// Each decoy fails one of the two conditions: action has position 1, and unbound has position 0
// but field -1. Without a step that meets both, the answer is null.
TEST(StartStep, TheFirstStepAtPositionZeroBoundToFieldZero) {
    clsAutoFillTableType action;
    action.Event_Order_Position = 1;
    clsAutoFillTableType unbound;
    unbound.Associated_Field = -1;
    clsAutoFillTableType start;
    start.Field_ID = QStringLiteral("http://127.0.0.1/a");
    QList<clsAutoFillTableType> steps = {action, unbound, start};
    ASSERT_NE(StartStep(steps), nullptr);
    EXPECT_EQ(StartStep(steps)->Field_ID, "http://127.0.0.1/a");
    EXPECT_EQ(StartStep({action, unbound}), nullptr);
}

TEST(NetworkLoginStartStep, OnlyAStepThatKeepsNoAskingSiteFallsBackToItsAddress) {
    clsAutoFillTableType start;
    start.Field_ID = QStringLiteral("http://127.0.0.2:8080/portal");
    start.Field_Type = QStringLiteral("NETWORK");
    EXPECT_FALSE(KeepNetworkLoginSite(start, QUrl()));
    EXPECT_FALSE(KeepNetworkLoginSite(start, QUrl(QStringLiteral("about:blank"))));
    // Only the origin is kept: the path and query of the asking address are dropped.
    ASSERT_TRUE(KeepNetworkLoginSite(start, QUrl(QStringLiteral("http://127.0.0.1:9000/status?x=1"))));
    EXPECT_EQ(NetworkLoginSite(start), QUrl(QStringLiteral("http://127.0.0.1:9000")));

    struct Case {
        const char* kept;    // Field_Element
        const char* site;    // Field_Name
        const char* answers; // the site the replay answers
    };
    const Case cases[] = {
        {"", "", "http://127.0.0.2:8080/portal"}, // recorded before the asking site was kept
        {"", "http://127.0.0.1:9000", "http://127.0.0.1:9000"},
        {"SITE", "http://127.0.0.1:9000", "http://127.0.0.1:9000"},
        {"SITE", "", ""}, // never the address's site once a site is kept
        {"SITE", "javascript:alert(1)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kept) + " " + c.site);
        start.Field_Element = QString::fromUtf8(c.kept);
        start.Field_Name = QString::fromUtf8(c.site);
        EXPECT_EQ(NetworkLoginSite(start), QUrl(QString::fromUtf8(c.answers)));
    }
}

TEST(Origins, SchemeHostAndPortMustAllMatch) {
    const QUrl login(QStringLiteral("http://Example.test/a"));
    struct Case {
        const char* other;
        bool same;
    };
    // QUrl lower-cases the host, and a missing port equals the scheme's own, 80 for http. The host
    // has to be compared whole: "example.test.evil" starts like the login host, and what stands
    // before an @ is user information, not the host.
    const Case cases[] = {{"http://example.test/b?x", true},    {"http://example.test:80/", true},
                          {"http://example.test:81/", false},   {"https://example.test/a", false},
                          {"http://other.test/a", false},       {"http://example.test.evil/a", false},
                          {"http://al:pw@other.test/a", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(sameOrigin(QUrl(QString::fromLatin1(c.other)), login), c.same) << c.other;
}

} // namespace
