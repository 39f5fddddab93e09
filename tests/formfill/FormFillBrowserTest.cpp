/*
 * Fills real pages in a browser window and reads the fields back. Each test serves HTML from the
 * fixture's server, loads it, takes a snapshot, gives the snapshot's document to AutoFillWebForm
 * and applies the returned actions to the window. A snapshot shows the page as it was when taken,
 * so a second one is needed after the actions to see the values. The tests also check what has to
 * stay as it was: text already typed, passwords, the page's event counter and the server's list of
 * requests.
 */
#include "formfill/clsAutoFormFill.h"

#include "PageFixtures.h"
#include "platform/browser/BrowserTesting.h"

#include <gtest/gtest.h>

namespace {

using namespace browsertesting;

// A registration page as sites lay them out: labels in the cell to the left, whitespace between the
// cells, fields sharing a cell, a second form outside any table, and a script that counts the events
// the page sees.
const char RegistrationPage[] = R"(<!DOCTYPE html>
<html><head><title>Register</title></head>
<body>
<form action="/registered" method="post">
  <table>
    <tr>
      <td>Title</td>
      <td><input type="radio" name="title" id="mrs"> Mrs <input type="radio" name="title" id="mr"> Mr
          <input type="radio" name="title" id="miss"> Miss</td>
    </tr>
    <tr>
      <td>First name</td>
      <td><input name="first"></td>
    </tr>
    <tr>
      <td>Surname</td>
      <td><input name="last"></td>
    </tr>
    <tr>
      <td>E-mail</td>
      <td><input type="email" name="email"></td>
    </tr>
    <tr>
      <td>Company</td>
      <td><input name="company" value="typed by the user"></td>
    </tr>
    <tr>
      <td>Date of birth</td>
      <td><select name="day"><option></option><option>01</option><option>02</option><option>03</option>
            <option>04</option><option>05</option><option>06</option><option>07</option><option>08</option>
            <option>09</option><option>10</option><option>11</option><option>12</option><option>13</option>
            <option>14</option><option>15</option><option>16</option><option>17</option><option>18</option>
            <option>19</option><option>20</option><option>21</option><option>22</option><option>23</option>
            <option>24</option><option>25</option><option>26</option><option>27</option><option>28</option>
            <option>29</option><option>30</option><option>31</option></select>
          <select name="month"><option></option><option>January</option><option>February</option>
            <option>March</option><option>April</option><option>May</option><option>June</option>
            <option>July</option><option>August</option><option>September</option><option>October</option>
            <option>November</option><option>December</option></select>
          <select name="year">YEARS</select></td>
    </tr>
    <tr>
      <td>Address</td>
      <td><input name="address1"></td>
    </tr>
    <tr>
      <td></td>
      <td><input name="address2"></td>
    </tr>
    <tr>
      <td>Town/City</td>
      <td><input name="city"></td>
    </tr>
    <tr>
      <td>Post code</td>
      <td><input name="postcode"></td>
    </tr>
    <tr>
      <td>Country</td>
      <td><select name="country"><option></option><option>Latvia</option><option>Estonia</option></select></td>
    </tr>
    <tr>
      <td>Phone</td>
      <td><input name="phonecode" size="4"> <input name="phone"></td>
    </tr>
    <tr>
      <td>Choose a password</td>
      <td><input type="password" name="secret"></td>
    </tr>
  </table>
  <input type="submit" value="Register">
</form>
<form action="/subscribed">
  Newsletter e-mail: <input name="newsletter"> <input type="checkbox" name="weekly"> Weekly
</form>
<script>
  window.pageEvents = 0;
  for (const kind of ['input', 'change', 'click', 'submit'])
    document.addEventListener(kind, function () { ++window.pageEvents; }, true);
</script>
</body></html>
)";

// Puts the options 1930 to 2010 in place of the YEARS mark. Unlike the day and month lists this
// one has no blank option, so an untouched year list would read 1930 and not be empty.
QByteArray registrationPage() {
    QByteArray years;
    for (int year = 1930; year <= 2010; ++year)
        years += "<option>" + QByteArray::number(year) + "</option>";
    return QByteArray(RegistrationPage).replace("YEARS", years);
}

// Adds an address and a phone number to testIdentity(), in parts that the pages ask for in
// different ways. The post code is "10" followed by "123", so a single box expects 10123. The
// first address line is put together from the number and both address parts, "14 Pikk, Vanalinn",
// and the town goes to the second line.
clsFormFillerDataItem identity() {
    clsFormFillerDataItem data = testIdentity();
    clsFFPersDetailsItem& p = data.PersonalDetails;
    p.Property_Number = QStringLiteral("14");
    p.Address1 = QStringLiteral("Pikk");
    p.Address2 = QStringLiteral("Vanalinn");
    p.Town = QStringLiteral("Kesklinn");
    p.City = QStringLiteral("Tallinn");
    p.Postcode_2 = QStringLiteral("10");
    p.Postcode = QStringLiteral("123");
    p.Phone_AreaCode2 = QStringLiteral("+372");
    p.Phone = QStringLiteral("5551234");
    return data;
}

class FormFillBrowserTest : public BrowserTest {};

TEST_F(FormFillBrowserTest, ARegistrationPageIsFilledFromAnIdentity) {
    server.addPage(QStringLiteral("/register"), registrationPage());
    BrowserWindow* window = openWindow(server.url(QStringLiteral("/register")));
    const PageSnapshot before = snapshotOf(window);
    // The document is dereferenced below, so the test has to stop here if the page gave none.
    ASSERT_NE(before.document(0), nullptr);

    clsAutoFormFill engine;
    const QList<PageAction> actions = engine.AutoFillWebForm(*before.document(0), identity());
    // Each action must report that it was carried out. Without this check a failed action would
    // appear only as a wrong value further down, with no hint of the cause.
    for (const PageActionResult& result : apply(window, actions))
        EXPECT_EQ(result.outcome, PageActionOutcome::Done);

    // The first snapshot still holds the values from before the fill. The pointer taken from this
    // one is used to the end of the test, so the snapshot must stay in scope.
    const PageSnapshot after = snapshotOf(window);
    const PageDocument* page = after.document(0);
    // A field that is not found reads as "<missing>", which keeps it apart from a field that is
    // there but empty, the result expected for "secret".
    const auto valueOf = [page](const char* name) {
        const PageElement* field = element(page, QString::fromLatin1(name));
        return field ? field->value : QStringLiteral("<missing>");
    };
    // "company" keeps the user's text because the identity has no company to put there, and the
    // password box stays empty. "address2" has a blank label cell and is understood from the
    // address line above it. "newsletter" is in the second form, outside any table, and takes its
    // label from the text before it.
    const struct {
        const char* name;
        const char* value;
    } expected[] = {
        {"first", "Ivo"},
        {"last", "Tamm"},
        {"email", "ivo@example.org"},
        {"company", "typed by the user"},
        {"day", "05"},
        {"month", "November"},
        {"year", "1970"},
        {"address1", "14 Pikk, Vanalinn"},
        {"address2", "Kesklinn"},
        {"city", "Tallinn"},
        {"postcode", "10123"},
        {"country", "Estonia"},
        {"phonecode", "+372"},
        {"phone", "5551234"},
        {"secret", ""},
        {"newsletter", "ivo@example.org"},
    };
    for (const auto& field : expected)
        EXPECT_EQ(valueOf(field.name), QString::fromUtf8(field.value)) << field.name;
    // The three buttons share the name "title", so they are looked up by id instead.
    for (const auto& [id, checked] : {std::pair{"mrs", false}, std::pair{"mr", true}, std::pair{"miss", false}})
        EXPECT_EQ(element(page, QString::fromLatin1(id))->checked, checked) << id;
    EXPECT_FALSE(element(page, QStringLiteral("weekly"))->checked);

    // The page's listeners sit on the document in the capture phase, so they would also count
    // events that do not bubble. Zero means the values were set without an input, change, click or
    // submit event reaching the page.
    EXPECT_EQ(runAsPage(window, QStringLiteral("window.pageEvents")).toInt(), 0);
    const QString requests = server.requests().join(u' ');
    // Sending either form would have requested its action address, so the absence of both shows
    // that filling does not submit.
    EXPECT_FALSE(requests.contains(QLatin1String("/registered")) || requests.contains(QLatin1String("/subscribed")))
        << requests.toStdString();
}

// The date parts an identity converted from the first version holds, in a page's one date field and in its
// day, month and year lists.
TEST_F(FormFillBrowserTest, ConvertedDatesOfBirthFillOneFieldAndSplitFields) {
    // The single box takes the three parts just as they are, joined with slashes, so "5th" and
    // "Nov" appear in it unchanged. The lists need an option that means the same: "5th" has to
    // find "05", and both 11 and "Nov" have to find "November".
    const struct {
        const char* day;
        const char* month;
        const char* year;
        const char* whole;
        const char* dayListed;
        const char* monthListed;
    } cases[] = {
        {"05", "11", "1970", "05/11/1970", "05", "November"},
        {"5th", "November", "1970", "5th/November/1970", "05", "November"},
        {"05", "Nov", "1970", "05/Nov/1970", "05", "November"},
    };
    server.addPage(QStringLiteral("/register"), registrationPage());
    server.addPage(QStringLiteral("/whole"), "<!DOCTYPE html><html><body><form><table>"
                                             "<tr><td>First name</td><td><input name=\"first\"></td></tr>"
                                             "<tr><td>Date of birth</td><td><input name=\"dob\"></td></tr>"
                                             "</table></form></body></html>");
    // One window serves all the cases and is deleted after the loop. Each fill loads its page
    // afresh, so no value from an earlier case is left in the fields.
    auto* window = new BrowserWindow;
    for (const auto& c : cases) {
        // Adds the case's whole date to any failure message below, including those raised inside
        // the lambda.
        SCOPED_TRACE(c.whole);
        clsFormFillerDataItem data = identity();
        data.PersonalDetails.Date_of_Birth_D = QString::fromLatin1(c.day);
        data.PersonalDetails.Date_of_Birth_M = QString::fromLatin1(c.month);
        data.PersonalDetails.Date_of_Birth_Y = QString::fromLatin1(c.year);
        // Loads a page, fills it with this case's identity and returns a snapshot taken
        // afterwards. It captures by reference, so it sees the parts set just above.
        const auto filled = [&](const char* path) {
            // The ASSERT macros return from the function without a value, which a lambda with a
            // result cannot do, so EXPECT is used and the run goes on after a failure.
            EXPECT_TRUE(navigateAndWait(window, server.url(QString::fromLatin1(path))));
            const PageSnapshot before = snapshotOf(window);
            clsAutoFormFill engine;
            // Since a failed load does not stop the lambda, the document may be absent and is
            // tested before use. The values are then reported as wrong or missing instead of the
            // test crashing.
            if (before.document(0))
                apply(window, engine.AutoFillWebForm(*before.document(0), data));
            return snapshotOf(window);
        };
        const auto valueIn = [](const PageSnapshot& page, const char* name) {
            const PageElement* field = element(page.document(0), QString::fromLatin1(name));
            return field ? field->value : QStringLiteral("<missing>");
        };
        const PageSnapshot whole = filled("/whole");
        EXPECT_EQ(valueIn(whole, "dob"), QString::fromLatin1(c.whole));
        const PageSnapshot split = filled("/register");
        EXPECT_EQ(valueIn(split, "day"), QString::fromLatin1(c.dayListed));
        EXPECT_EQ(valueIn(split, "month"), QString::fromLatin1(c.monthListed));
        // The year is expected as given, because the options are the same plain four-digit
        // numbers.
        EXPECT_EQ(valueIn(split, "year"), QString::fromLatin1(c.year));
    }
    delete window;
}

// Small pages, each with fields that once took a wrong value, filled with identity() and read back.
struct SmallPage {
    const char* name;
    const char* form;
    QList<std::pair<const char*, const char*>> values; // field name, value after the fill
};

// The first option is blank, so a list that nothing was chosen in reads as an empty value.
const QByteArray MonthOptions = "<option></option><option>January</option><option>February</option>"
                                "<option>March</option><option>April</option><option>May</option><option>June</option>"
                                "<option>July</option><option>August</option><option>September</option>"
                                "<option>October</option><option>November</option><option>December</option>";

// Each page is loaded, filled and read back in turn. The values listed include fields that must
// not change, so a fill that writes too much fails as well as one that writes too little.
TEST_F(FormFillBrowserTest, SmallPagesTakeOnlyRightValues) {
    // Two post code boxes in one cell take a half each. The age of 41 stays because the identity
    // has none. HTML parsers close a form opened directly inside a table at once but still tie the
    // fields to it, so those must be found. Both address blocks are filled in full, the second not
    // being taken for a continuation of the first. "Day phone" must not be read as a day of birth,
    // "Phone type" must not take the number, and a birth date mixing boxes and a list is left
    // empty.
    const SmallPage pages[] = {
        {"post code in two halves",
         R"(<form><table><tr><td>Post code</td>
              <td><input name="outward" size="4"> <input name="inward" size="4"></td></tr></table></form>)",
         {{"outward", "10"}, {"inward", "123"}}},
        {"identity without an age",
         R"(<form><table><tr><td>First name</td><td><input name="first"></td></tr>
              <tr><td>Age</td><td><input name="age" value="41"></td></tr></table></form>)",
         {{"first", "Ivo"}, {"age", "41"}}},
        {"form opened inside a table",
         R"(<table><form action="/sent"><tr><td>First name</td><td><input name="first"></td></tr>
              <tr><td>Surname</td><td><input name="last"></td></tr></form></table>)",
         {{"first", "Ivo"}, {"last", "Tamm"}}},
        {"billing and shipping addresses",
         R"(<form><table><tr><td>Billing address</td><td><input name="billing1"></td></tr>
              <tr><td></td><td><input name="billing2"></td></tr>
              <tr><td>Town</td><td><input name="billingtown"></td></tr>
              <tr><td>Shipping address</td><td><input name="shipping1"></td></tr>
              <tr><td></td><td><input name="shipping2"></td></tr>
              <tr><td>Town</td><td><input name="shippingtown"></td></tr></table></form>)",
         {{"billing1", "14 Pikk, Vanalinn"},
          {"billing2", "Kesklinn"},
          {"billingtown", "Tallinn"},
          {"shipping1", "14 Pikk, Vanalinn"},
          {"shipping2", "Kesklinn"},
          {"shippingtown", "Tallinn"}}},
        {"day and evening phones",
         R"(<form><table><tr><td>Day phone</td><td><input name="day"></td></tr>
              <tr><td>Evening phone</td><td><input name="evening"></td></tr></table></form>)",
         {{"day", "+372 5551234"}, {"evening", "+372 5551234"}}},
        {"phone with its own kind list",
         R"(<form><p>Phone <input name="phone"> Phone type <select name="kind"><option>Home</option>
              <option>Mobile</option><option>Work</option></select></p></form>)",
         {{"phone", "+372 5551234"}, {"kind", "Home"}}},
        {"date of birth of a list and two boxes",
         R"(<form><table><tr><td>Date of birth</td>
              <td><input name="dobday" size="2"> <select name="dobmonth">MONTHS</select>
                  <input name="dobyear" size="4"></td></tr></table></form>)",
         {{"dobday", ""}, {"dobmonth", ""}, {"dobyear", ""}}},
    };
    auto* window = new BrowserWindow;
    for (size_t i = 0; i < std::size(pages); ++i) {
        const SmallPage& page = pages[i];
        // Each page gets a path of its own, /page0, /page1 and so on, so every round navigates to
        // a new address.
        const QString path = QStringLiteral("/page%1").arg(i);
        // Only the page with the date of birth contains MONTHS; the others pass through the
        // replacement unchanged.
        server.addPage(path, "<!DOCTYPE html><html><body>" + QByteArray(page.form).replace("MONTHS", MonthOptions) +
                                 "</body></html>");
        // This is the test body itself, which returns nothing, so ASSERT can be used and ends the
        // test at the first page that fails to load.
        ASSERT_TRUE(navigateAndWait(window, server.url(path))) << page.name;
        const PageSnapshot before = snapshotOf(window);
        ASSERT_NE(before.document(0), nullptr) << page.name;
        clsAutoFormFill engine;
        for (const PageActionResult& result : apply(window, engine.AutoFillWebForm(*before.document(0), identity())))
            EXPECT_EQ(result.outcome, PageActionOutcome::Done) << page.name;
        // Taken again after the actions, as the earlier snapshot does not follow the page.
        const PageSnapshot after = snapshotOf(window);
        for (const auto& [name, value] : page.values) {
            // A name the page lacks gives "<missing>", which cannot be mistaken for the empty
            // values that the date of birth page expects.
            const PageElement* field = element(after.document(0), QString::fromLatin1(name));
            EXPECT_EQ(field ? field->value.toStdString() : "<missing>", value) << page.name << ": " << name;
        }
    }
}

} // namespace
