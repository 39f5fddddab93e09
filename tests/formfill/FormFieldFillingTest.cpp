/*
 * Runs AutoFillWebForm on documents built in memory and compares the page actions it returns,
 * written as one line of text each. The engine only returns actions and nothing here performs
 * them, so a field that should be left alone shows as a missing line. The last number of a path is
 * the element's position in the test's list, which is how the expectations tell the fields apart.
 */
#include "formfill/clsAutoFormFill.h"

#include "PageFixtures.h"

#include <gmock/gmock.h>

namespace {

// What the actions do, one line each: "path value", "path option n" or "path checked".
QStringList described(const QList<PageAction>& actions) {
    QStringList lines;
    for (const PageAction& action : actions) {
        switch (action.kind) {
        case PageAction::Kind::SetValue:
            lines.append(action.path + u' ' + action.text);
            break;
        case PageAction::Kind::SelectOption:
            lines.append(action.path + QStringLiteral(" option ") + QString::number(action.index));
            break;
        case PageAction::Kind::SetChecked:
            lines.append(action.path + (action.checked ? QStringLiteral(" checked") : QStringLiteral(" unchecked")));
            break;
        // An action of another kind still gives a line, so it fails the comparison instead of
        // going unnoticed.
        default:
            lines.append(action.path + QStringLiteral(" other"));
            break;
        }
    }
    return lines;
}

// A new engine is made for each call, so no result can depend on an earlier fill.
QStringList fill(const QList<PageElement>& elements, const clsFormFillerDataItem& data = testIdentity()) {
    clsAutoFormFill engine;
    return described(engine.AutoFillWebForm(pageDocument(elements), data));
}

TEST(AutoFillWebForm, TextBoxesGetTheirValuesAndEmptyValuesLeaveBoxesAlone) {
    // Numbers 2 and 4 have no action: the identity holds no company, and "Favourite colour"
    // matches no kind of field. The single date box takes the three parts joined with slashes.
    const QList<PageElement> page{textBox("First name"),     textBox("Surname"),          textBox("Company"),
                                  textBox("E-mail address"), textBox("Favourite colour"), textBox("Date of birth")};
    EXPECT_THAT(fill(page),
                ::testing::ElementsAre("0/1/0 Ivo", "0/1/1 Tamm", "0/1/3 ivo@example.org", "0/1/5 5/11/1970"));
}

TEST(AutoFillWebForm, ActionsAddressTheElementInItsFrame) {
    clsAutoFormFill engine;
    PageElement area = pageField("TEXTAREA", "textarea");
    area.textBefore = QStringLiteral("Name");
    // The last argument is the frame number, which each action has to carry so that it reaches the
    // right document. "Name" alone asks for the first name and surname together.
    const QList<PageAction> actions = engine.AutoFillWebForm(pageDocument({area}, 1, 3), testIdentity());
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0].frame, 3);
    EXPECT_EQ(actions[0].tag, QStringLiteral("TEXTAREA"));
    EXPECT_EQ(actions[0].kind, PageAction::Kind::SetValue);
    EXPECT_EQ(actions[0].text, QStringLiteral("Ivo Tamm"));

    // Same page as one that would be filled, but marked unreadable: the flag alone has to stop the
    // fill.
    PageDocument unreadable = pageDocument({textBox("Name")});
    unreadable.readable = false;
    EXPECT_TRUE(engine.AutoFillWebForm(unreadable, testIdentity()).isEmpty());
}

TEST(AutoFillWebForm, DateListsMatchByNumberOrMonthName) {
    const QList<PageCell> label{labelCell("Date of birth")};
    const auto dateLists = [&label](const QStringList& days, const QStringList& months, const QStringList& years) {
        return QList<PageElement>{inCell(list(days), 1, "", label), inCell(list(months), 2, "", label),
                                  inCell(list(years), 3, "", label)};
    };
    // The heading takes option 0, so day 5 is option 5, and in the year list 1900 is option 1 and
    // 1970 is option 71.
    const QStringList days = QStringList{"Day"} + numbers(1, 31, true);
    const QStringList years = QStringList{"Year"} + numbers(1900, 2020);
    EXPECT_THAT(fill(dateLists(days, monthNames(), years)),
                ::testing::ElementsAre("0/1/0 option 5", "0/1/1 option 11", "0/1/2 option 71"));
    // The number lists have no heading, so month 11 is option 10 here, one less than in the list
    // of names above.
    EXPECT_THAT(fill(dateLists(days, numbers(1, 12), years)),
                ::testing::ElementsAre("0/1/0 option 5", "0/1/1 option 10", "0/1/2 option 71"));
    EXPECT_THAT(fill(dateLists(days, numbers(1, 12, true), years)),
                ::testing::ElementsAre("0/1/0 option 5", "0/1/1 option 10", "0/1/2 option 71"));
}

TEST(AutoFillWebForm, AMonthOutsideTheYearChoosesNoNameAndTheFillGoesOn) {
    const QList<PageCell> label{labelCell("Date of birth")};
    const QList<PageElement> page{inCell(list(QStringList{"Day"} + numbers(1, 31)), 1, "", label),
                                  inCell(list(monthNames()), 2, "", label),
                                  inCell(list(QStringList{"Year"} + numbers(1900, 2020)), 3, "", label),
                                  inCell(textBox(), 4, "", {labelCell("First name")})};
    // The values lie just above the range, just below it, and beyond what a 64-bit integer can
    // hold. Each must leave only the month list, 0/1/1, untouched, while the fields after it are
    // still filled.
    for (const char* month : {"13", "0", "99999999999999999999"}) {
        clsFormFillerDataItem data = testIdentity();
        data.PersonalDetails.Date_of_Birth_M = QString::fromLatin1(month);
        EXPECT_THAT(fill(page, data), ::testing::ElementsAre("0/1/0 option 5", "0/1/2 option 71", "0/1/3 Ivo"))
            << month;
    }
}

// A part without a number chooses no list's "Day" or "Year" heading, and a month's name counts before digits
// beside it.
TEST(AutoFillWebForm, DatePartsChooseOnlyOptionsOfTheirOwn) {
    const QList<PageCell> label{labelCell("Date of birth")};
    clsFormFillerDataItem data = testIdentity();
    data.PersonalDetails.Date_of_Birth_D = QStringLiteral("unknown");
    // The name means month 11 and the digit would mean month 5. Option 11 in both kinds of list
    // shows that the name decided, even where the options are plain numbers.
    data.PersonalDetails.Date_of_Birth_M = QStringLiteral("Nov 5,");
    data.PersonalDetails.Date_of_Birth_Y = QStringLiteral("n/a");
    for (const QStringList& months : {monthNames(), QStringList{"Month"} + numbers(1, 12)}) {
        const QList<PageElement> page{inCell(list(QStringList{"Day"} + numbers(1, 31, true)), 1, "", label),
                                      inCell(list(months), 2, "", label),
                                      inCell(list(QStringList{"Year"} + numbers(1900, 2020)), 3, "", label)};
        // Lists 0 and 2 have no action at all, not even one for their heading at option 0.
        // months[1] is the first month after the heading and tells the two rounds apart in a
        // failure.
        EXPECT_THAT(fill(page, data), ::testing::ElementsAre("0/1/1 option 11")) << months[1].toStdString();
    }
}

TEST(AutoFillWebForm, ListsOfTitlesAndCountriesMatchTheWholeNormalisedText) {
    const QList<PageElement> page{
        inCell(list({"", "Mrs.", "Mr.", "Dr"}), 1, "", {labelCell("Title")}),
        inCell(list({"Esto", "estonia ", "Estonia"}), 2, "", {labelCell("Country")}),
        inCell(list({"Male", "Female"}), 3, "", {labelCell("Sex")}),
    };
    EXPECT_THAT(fill(page), ::testing::ElementsAre("0/1/0 option 2", "0/1/1 option 1"));
}

TEST(AutoFillWebForm, RadioGroupsTickTheButtonOfTheValueOnly) {
    // Builds three buttons that share one name and one cell. Each button's own title stands after
    // it, and the text before it is the title of the button to its left, so reading the wrong side
    // would tick the neighbour.
    const auto titleGroup = [](const QString& name, int cellId) {
        const QList<PageCell> label{labelCell("Title")};
        return QList<PageElement>{inCell(radioButton(name, "", "Mrs"), cellId, "Mrs Mr Miss", label),
                                  inCell(radioButton(name, "Mrs", "Mr"), cellId, "Mrs Mr Miss", label),
                                  inCell(radioButton(name, "Mr", "Miss"), cellId, "Mrs Mr Miss", label)};
    };
    const struct {
        const char* title;
        QStringList actions;
    } cases[] = {
        {"Mr", {"0/1/1 checked"}}, {"Mrs", {"0/1/0 checked"}}, {"miss", {"0/1/2 checked"}}, {"Ms", {}}, {"", {}},
    };
    for (const auto& c : cases) {
        clsFormFillerDataItem data = testIdentity();
        data.PersonalDetails.Title = QString::fromLatin1(c.title);
        EXPECT_EQ(fill(titleGroup("title", 1), data), c.actions) << c.title;
    }
    clsFormFillerDataItem dr = testIdentity();
    dr.PersonalDetails.Title = QStringLiteral("Dr");
    QList<PageElement> twoGroups = titleGroup("title", 1);
    QList<PageElement> second = titleGroup("partner", 2);
    // Button 1 of the second group is element 4 of the page. Its text now holds two titles and
    // matches either of them, so radio text is compared by word and not as a whole like list
    // options.
    second[1].textAfter = QStringLiteral("Dr Mr");
    twoGroups += second;
    // The first group has no "Dr" and stays as it is, which must not keep the second group from
    // being filled.
    EXPECT_THAT(fill(twoGroups, dr), ::testing::ElementsAre("0/1/4 checked"));
    EXPECT_THAT(fill(twoGroups), ::testing::ElementsAre("0/1/1 checked", "0/1/4 checked"));
}

TEST(AutoFillWebForm, HostileInputNeitherCrashesNorHangs) {
    QList<PageElement> page;
    // 200000 opening brackets are never closed, so code that looks for a closing one anew from
    // each of them would take time growing with the square of the length.
    const QString longText = QString(200000, u'<') + QStringLiteral("select") + QString(200000, u'9');
    PageElement hugeList =
        inCell(list(numbers(1, 100000)), 1, longText, QList<PageCell>(5000, labelCell(" ")), labelCell(longText));
    hugeList.cell->html = longText + QStringLiteral("<select>") + longText;
    page.append(hugeList);
    // All 3000 boxes share cell 2, so work that compares each field of a cell with all the others,
    // or reads the long cell text again for each, shows up here as a hang.
    for (int i = 0; i < 3000; ++i)
        page.append(inCell(textBox(QString::fromUtf8("Имя 姓名 "), longText.left(i)), 2, longText));
    page.append(inCell(radioButton(QString(), "", QString(300, u'\0')), 3, QString()));
    PageElement strayCell = textBox();
    // A cell with nothing but default values, as opposed to a field with no cell.
    strayCell.cell = PageTableCell{};
    page.append(strayCell);
    page.append(textBox("E-mail"));
    // Only the last element has a label the engine knows, so it gives the one action. The page
    // holds 1 + 3000 + 3 elements, which makes its path 0/1/3003.
    EXPECT_THAT(fill(page), ::testing::ElementsAre(QStringLiteral("0/1/%1 ivo@example.org").arg(page.size() - 1)));
}

} // namespace
