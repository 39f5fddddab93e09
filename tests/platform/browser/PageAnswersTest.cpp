#include "platform/browser/BrowserTesting.h"
#include "platform/desktop/MsgBox.h"
#include "support/ScriptedDesktop.h"

#include <QToolButton>

namespace {

using namespace browsertesting;

// A page whose button, once clicked, keeps its process busy for some seconds between two requests to the server.
const char BusyPage[] = R"page(<!DOCTYPE html>
<html><head><title>Busy</title></head><body>
<button id="busy" onclick="busy()">Busy</button>
<script>
function tell(path) {
  var request = new XMLHttpRequest();
  request.open('GET', path, false);
  request.send();
}
function busy() {
  tell('/started');
  var end = Date.now() + 6000;
  while (Date.now() < end) {}
  tell('/ended');
}
</script>
</body></html>
)page";

// Short: a request to a page without a process is answered at once, not after a wait.
constexpr int PromptMs = 2000;

class PageAnswers : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        server.addPage("/one", "<html><head><title>One</title></head><body><form><input name=a></form></body></html>");
        server.addPage("/busy", BusyPage);
    }
    void TearDown() override {
        BrowserWindow::setAnswerLimit(answerLimit);
        BrowserTest::TearDown();
    }

    // A window whose page process has ended, the user told of it.
    BrowserWindow* crashedWindow() {
        BrowserWindow* window = openWindow(server.url("/one"));
        user.answerNextBox(mb::OK, "stopped working");
        crashPage(window);
        EXPECT_TRUE(waitFor([this] { return user.allAnswersUsed(); }));
        return window;
    }

    ScriptedDesktop user;
    const int answerLimit = BrowserWindow::answerLimit();
};

TEST_F(PageAnswers, RequestsToAnEndedPageFailAtOnceAndAReloadedPageAnswersThem) {
    BrowserWindow* window = crashedWindow();

    QList<PageReadStatus> answered;
    for (int i = 0; i < 3; ++i)
        window->readPage([&](PageReadStatus status, const PageSnapshot&) { answered.append(status); });
    window->applyActions({PageAction()}, QUrl(server.url("/one")),
                         [&](PageReadStatus status, const QList<PageActionResult>&) { answered.append(status); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered.size() == 4; }, PromptMs)) << answered.size() << " of 4";
    EXPECT_EQ(answered, QList<PageReadStatus>(4, PageReadStatus::PageEnded));

    // The user reloads the page; what is asked meanwhile is answered by the page loaded again.
    QTest::mouseClick(window->cmdReloadStop, Qt::LeftButton);
    std::optional<PageReadStatus> status;
    PageSnapshot page;
    window->readPage([&](PageReadStatus readStatus, const PageSnapshot& read) {
        status = readStatus;
        page = read;
    });
    ASSERT_TRUE(waitFor([&] { return status.has_value(); }));
    EXPECT_EQ(*status, PageReadStatus::Ok);
    EXPECT_EQ(page.documents.value(0).title, "One");
    EXPECT_EQ(page.documents.value(0).forms.size(), 1);
    EXPECT_EQ(snapshotOf(window).documents.value(0).title, "One");
    EXPECT_EQ(user.boxes().size(), 1) << "told once";
    delete window;
}

TEST_F(PageAnswers, APageThatRunsOnWithoutAnsweringFailsTheRequestInTime) {
    BrowserWindow::setAnswerLimit(1000);
    BrowserWindow* window = openWindow(server.url("/busy"));
    clickOn(window, "busy");
    ASSERT_TRUE(waitFor([&] { return server.requests().contains("/started"); }));

    std::optional<PageReadStatus> status;
    window->readPage([&](PageReadStatus readStatus, const PageSnapshot&) { status = readStatus; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return status.has_value(); }, 3000)) << "still waiting";
    EXPECT_EQ(status, PageReadStatus::Failed);

    // Once the page is free again it answers.
    ASSERT_TRUE(waitFor([&] { return server.requests().contains("/ended"); }));
    EXPECT_EQ(snapshotOf(window).documents.value(0).title, "Busy");
    delete window;
}

} // namespace
