#include "platform/browser/BrowserTesting.h"
#include "platform/desktop/MsgBox.h"
#include "support/ScriptedDesktop.h"

#include <QToolButton>

namespace {

using namespace browsertesting;

// Short: a request to a page without a process is answered at once, not after a wait.
constexpr int PromptMs = 2000;

class CrashedPage : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        server.addPage("/one", "<html><head><title>One</title></head><body><form><input name=a></form></body></html>");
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
};

TEST_F(CrashedPage, RequestsToAnEndedPageFailAtOnceAndAReloadedPageAnswersThem) {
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

} // namespace
