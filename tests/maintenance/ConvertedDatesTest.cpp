// Dates of birth as first-version users typed them, converted and filled into the date fields of pages.

#include "V1Fixtures.h"

#include "base/ProgramFolder.h"
#include "formfill/FieldValues.h"
#include "formfill/FormFieldFilling.h"
#include "formfill/clsAutoFormFill.h"
#include "maintenance/V1RecordMapping.h"
#include "platform/browser/BrowserProfile.h"
#include "platform/browser/BrowserTesting.h"

#include <QRegularExpression>

namespace {

using namespace browsertesting;

// Pairs one typed date with the day, month and year its conversion must give. An empty string
// stands for a part the text lacks, so "November 1970" has no day and "1970" has neither day nor
// month.
struct ConvertedDate {
    const char* v1;
    // The parts keep their typed spelling, "05" with its zero and "Nov" unexpanded, so they are
    // compared as text. Only an ordinal ending goes: "1st" becomes "1".
    QStringList dayMonthYear; // as the conversion keeps them
    int month;                // the date's month; 0 for none
};

// An entry's position plus one is the number of its identity, and ConvertedDatesFillRealPages
// picks entries by that number, so an entry put in the middle shifts its choice. Slashed dates are
// day first unless the second number is above 12: "05/11/1970" is 5 November, while "12/31/1999"
// must be 31 December.
const ConvertedDate Dates[] = {
    {"Nov 5, 1970", {"5", "Nov", "1970"}, 11},
    {"November 5, 1970", {"5", "November", "1970"}, 11},
    {"Jan 1st, 2000", {"1", "Jan", "2000"}, 1},
    {"12/31/1999", {"31", "12", "1999"}, 12},
    {"2/29/2000", {"29", "2", "2000"}, 2},
    {"05-11-1970 00:00:00", {"05", "11", "1970"}, 11},
    {"05/11/1970 (approx)", {"05", "11", "1970"}, 11},
    {"1970-11-05T00:00:00", {"05", "11", "1970"}, 11},
    {"November 1970", {"", "November", "1970"}, 11},
    {"1970", {"", "", "1970"}, 0},
    {"05/11/1970", {"05", "11", "1970"}, 11},
    {"1970-11-05", {"05", "11", "1970"}, 11},
    {"5 November 1970", {"5", "November", "1970"}, 11},
};

const QStringList MonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};

// The heading takes index 0, so in a list starting at 1 the number n sits at index n. Width 2
// gives "01" to "31" for days, width 1 gives "1" to "31".
QStringList numbered(const QString& heading, int from, int to, int width) {
    QStringList options{heading};
    for (int n = from; n <= to; ++n)
        options.append(QStringLiteral("%1").arg(n, width, 10, QChar(u'0')));
    return options;
}

// The option a list of these texts, filled as the field code says, shows; "" for none chosen.
QString chosen(FieldTypeCode code, const QStringList& texts, const QString& value) {
    // The item below holds only a pointer to this element, so the element has to live until the
    // match is done.
    PageElement list;
    list.tag = QStringLiteral("SELECT");
    for (const QString& text : texts)
        list.options.append({text, text});
    clsAFFFieldToFillItem item;
    item.TypeOfAffItem = clsAFFFieldToFillItem::Select;
    item.varPointerToElement = &list;
    item.WebFieldIdentifiedAs = code;
    // A missing part, such as the day of "1970", counts as no choice and is not passed to the
    // matcher. The index that comes back fits texts because the options were added in the same
    // order.
    const std::optional<qsizetype> option = value.isEmpty() ? std::nullopt : SelectMatchingOption(item, value);
    return option ? texts[*option] : QString();
}

// What a date's fields may hold: the day's number, the date's own month by name or number, the year.
void expectDateFields(const ConvertedDate& date, const QString& day, const QString& month, const QString& year) {
    const QString expectedDay = date.dayMonthYear[0];
    // Compared as numbers, since a list may show "5" for a stored "05". A missing day is 0 on both
    // sides.
    EXPECT_EQ(day.isEmpty() ? 0 : day.toInt(), expectedDay.toInt()) << "day " << day.toStdString();
    // A heading such as "Day" would also convert to 0 and pass as a missing day; the pattern rules
    // it out.
    EXPECT_TRUE(day.isEmpty() || QRegularExpression(QStringLiteral("^\\d{1,2}$")).match(day).hasMatch())
        << "day " << day.toStdString();
    const QString monthName = date.month ? MonthNames[date.month - 1] : QString();
    // For November this accepts "November", "11" or a beginning such as "Nov". The test for an
    // empty month is needed because every name starts with the empty string.
    EXPECT_TRUE(month == monthName || month.toInt() == date.month || (!month.isEmpty() && monthName.startsWith(month)))
        << "month " << month.toStdString();
    EXPECT_EQ(year, date.dayMonthYear[2]);
}

// Each test calls convertDates first and then asks convertedIdentity for the records by number,
// counting from 1.
class ConvertedDatesTest : public MappingTest {
protected:
    // Converts one identity for each date, in the order of Dates.
    void convertDates() {
        // The three tables get one row per date, tied together by the same number n.
        QList<jet3::Row> identities;
        QList<jet3::Row> cards;
        QList<jet3::Row> misc;
        int n = 0;
        for (const ConvertedDate& date : Dates) {
            ++n;
            // Values are placed by position: the number, the name, eleven empty columns and then
            // the date as the fourteenth. Adding or dropping an empty one would put the date into
            // another column.
            identities.append({n,
                               QStringLiteral("Name%1").arg(n),
                               {},
                               {},
                               {},
                               {},
                               {},
                               {},
                               {},
                               {},
                               {},
                               {},
                               {},
                               QString::fromLatin1(date.v1)});
            cards.append({n, QStringLiteral("Bank%1").arg(n)});
            misc.append(jet3::Row{n});
        }
        useV1Tables(v1::userDatabase({}, identities, cards, misc));
        ASSERT_EQ(ImportV1FormFillerRecords(), 0);
        // After the loop n is the number of dates, so a lost or doubled record stops the test
        // here. A failed ASSERT leaves only this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(GetPersonalRecordCount(), n);
    }

    static clsFormFillerDataItem convertedIdentity(int n) {
        clsFormFillerDataItem data;
        // Assigns through the base class, so only the stored details are copied and whatever the
        // derived item adds keeps its initial value.
        static_cast<FormFillerPersonalDetails&>(data.PersonalDetails) = identity(n).PersonalDetails;
        return data;
    }
};

TEST_F(ConvertedDatesTest, EveryDateFillsItsOwnDayMonthAndYear) {
    ASSERT_NO_FATAL_FAILURE(convertDates());
    for (int n = 1; n <= int(std::size(Dates)); ++n) {
        const ConvertedDate& date = Dates[n - 1];
        SCOPED_TRACE(date.v1);
        const clsFormFillerDataItem data = convertedIdentity(n);
        const clsFFPersDetailsItem& p = data.PersonalDetails;
        EXPECT_EQ(QStringList({p.Date_of_Birth_D, p.Date_of_Birth_M, p.Date_of_Birth_Y}), date.dayMonthYear);

        // Empty parts are dropped before joining, so the single-box value has no stray slash: "Nov
        // 5, 1970" gives "5/Nov/1970" and "November 1970" gives "November/1970".
        QStringList held = date.dayMonthYear;
        held.removeAll(QString());
        EXPECT_EQ(GetFieldValue(ffc::DateOfBirth, data, {}), held.join(u'/'));

        // Boxes of dd, mm and yyyy.
        expectDateFields(date, GetFieldValue(ffc::BirthDay, data, {}), GetFieldValue(ffc::BirthMonth, data, {}),
                         GetFieldValue(ffc::BirthYear, data, {}));
        // Lists of numbers, with and without leading zeros, and of month names.
        const QString year = chosen(ffc::BirthYear, numbered(QStringLiteral("Year"), 1900, 2010, 4), p.Date_of_Birth_Y);
        // Both widths are tried because the stored day may be "5" or "05", and each has to find
        // its number in either list.
        for (const int width : {1, 2})
            expectDateFields(
                date, chosen(ffc::BirthDay, numbered(QStringLiteral("Day"), 1, 31, width), p.Date_of_Birth_D),
                chosen(ffc::BirthMonth, numbered(QStringLiteral("Month"), 1, 12, width), p.Date_of_Birth_M), year);
        // Here a stored "11" must find "November" just as "Nov" does.
        expectDateFields(date, chosen(ffc::BirthDay, numbered(QStringLiteral("Day"), 1, 31, 2), p.Date_of_Birth_D),
                         chosen(ffc::BirthMonth, QStringList{QStringLiteral("Month")} + MonthNames, p.Date_of_Birth_M),
                         year);
    }
}

// A page whose forms ask for a date of birth in one box, in lists of numbers or of month names (each
// opening on an empty option, as most sites' do), or in three boxes.
QByteArray datePage() {
    const auto options = [](const QStringList& texts) {
        QByteArray html;
        for (const QString& text : texts)
            html += "<option>" + text.toUtf8() + "</option>";
        return html;
    };
    // The prefix keeps the field names of the two list forms apart: "n" gives nday, nmonth and
    // nyear, "w" gives wday and so on. Days are padded to two digits.
    const auto lists = [&options](const char* prefix, const QStringList& months) {
        const QByteArray name(prefix);
        return "<form><table><tr><td>Date of birth</td><td><select name=\"" + name + "day\">" +
               options(numbered({}, 1, 31, 2)) + "</select> <select name=\"" + name + "month\">" + options(months) +
               "</select> <select name=\"" + name + "year\">" + options(numbered({}, 1930, 2010, 4)) +
               "</select></td></tr></table></form>";
    };
    // The three boxes are named bday, bmonth and byear, so the test can reach them with the prefix
    // "b" in the same way as the lists.
    return "<!DOCTYPE html><html><body>"
           "<form><table><tr><td>First name</td><td><input name=\"first\"></td></tr>"
           "<tr><td>Date of birth</td><td><input name=\"dob\"></td></tr></table></form>" +
           lists("n", numbered({}, 1, 12, 1)) + lists("w", QStringList{QString()} + MonthNames) +
           "<form><table><tr><td>Date of birth (dd/mm/yyyy)</td><td><input name=\"bday\" size=\"2\"> / "
           "<input name=\"bmonth\" size=\"2\"> / <input name=\"byear\" size=\"4\"></td></tr></table></form>"
           "</body></html>";
}

TEST_F(ConvertedDatesTest, ConvertedDatesFillRealPages) {
    ASSERT_NO_FATAL_FAILURE(convertDates());
    // A month's name first, a month first, a time after, a missing day.
    const int rows[] = {1, 4, 6, 9};
    // The records are read before the program folder changes, as they were imported under the
    // fixture's own folder.
    QList<clsFormFillerDataItem> identities;
    for (const int n : rows)
        identities.append(convertedIdentity(n));

    // The browser keeps its profile in the browser tests' own program folder.
    useBrowserProgramFolder();
    TestHttpServer server;
    server.addPage(QStringLiteral("/dates"), datePage());
    auto* window = new BrowserWindow;
    for (qsizetype i = 0; i < identities.size(); ++i) {
        const ConvertedDate& date = Dates[rows[i] - 1];
        SCOPED_TRACE(date.v1);
        // Loading the page anew for each identity keeps values filled for the previous one out of
        // the result.
        ASSERT_TRUE(navigateAndWait(window, server.url(QStringLiteral("/dates"))));
        const PageSnapshot before = snapshotOf(window);
        ASSERT_NE(before.document(0), nullptr);
        clsAutoFormFill engine;
        apply(window, engine.AutoFillWebForm(*before.document(0), identities[i]));
        // The first snapshot still shows the page before filling, so the values are read from a
        // second one.
        const PageSnapshot after = snapshotOf(window);
        // An absent field gives a text that matches no expected value, so the check fails with a
        // readable message instead of following a null pointer.
        const auto valueOf = [&after](const QString& name) {
            const PageElement* field = element(after.document(0), name);
            return field ? field->value : QStringLiteral("<missing>");
        };
        QStringList held = date.dayMonthYear;
        held.removeAll(QString());
        EXPECT_EQ(valueOf(QStringLiteral("dob")), held.join(u'/'));
        for (const QString& form : {QStringLiteral("n"), QStringLiteral("w"), QStringLiteral("b")}) {
            SCOPED_TRACE(form.toStdString());
            expectDateFields(date, valueOf(form + QStringLiteral("day")), valueOf(form + QStringLiteral("month")),
                             valueOf(form + QStringLiteral("year")));
        }
    }
    // The window is deleted before the browser's data and the program folder are set back for the
    // tests that follow.
    delete window;
    ForgetSiteLogins();
    SetBrowserDataOwner(QString());
    setProgramFolder(folder.path());
}

} // namespace
