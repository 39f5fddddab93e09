/*
 * Feeds a table of answered login requests into NetworkLoginSites and checks which sites it
 * reports as given the service's login, then that clearing empties it.
 */
#include "autologin/NetworkLoginSites.h"

#include <gtest/gtest.h>

namespace {

QUrl at(const char* address) {
    return QUrl(QString::fromUtf8(address));
}

TEST(NetworkLoginSites, ASiteCountsAsGivenTheServicesLoginOnceAnyOfItsRequestsWas) {
    struct Answer {
        const char* address;
        bool serviceLogin;
    };
    struct Case {
        const char* name;
        QList<Answer> answers;
        // Scheme, host and port only, without path or query; QList equality also compares order,
        // so list the sites as they were first answered.
        QList<QUrl> given;
    };
    const Case cases[] = {
        {"nothing else afterwards",
         {{"http://127.0.0.1:4000/area", false}, {"http://127.0.0.1:4000/status?x=1", true}},
         {at("http://127.0.0.1:4000")}},
        {"another login afterwards",
         {{"http://127.0.0.1:4000/area", true}, {"HTTP://127.0.0.1:4000/b", false}},
         {at("http://127.0.0.1:4000")}},
        {"another port, scheme and host are other sites",
         {{"http://127.0.0.1:4000/a", true},
          {"http://127.0.0.1:4001/a", false},
          {"https://127.0.0.1:4000/a", true},
          {"http://127.0.0.2:4000/a", false}},
         {at("http://127.0.0.1:4000"), at("https://127.0.0.1:4000")}},
        {"the default port named or not",
         {{"http://127.0.0.1/a", true}, {"http://127.0.0.1:80/b", true}},
         {at("http://127.0.0.1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new collector for each case keeps one case's answers out of the next.
        NetworkLoginSites sites;
        for (const Answer& answer : c.answers)
            sites.answered(at(answer.address), answer.serviceLogin);
        EXPECT_FALSE(sites.isEmpty());
        EXPECT_EQ(sites.givenServiceLogin(), c.given);
        sites.clear();
        EXPECT_TRUE(sites.isEmpty());
    }
}

} // namespace
