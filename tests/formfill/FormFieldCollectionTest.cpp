/*
 * Checks how CollectFormFields turns a page's elements into one list of items per form, and which
 * label text each item takes from the words beside it or the table cells around it. The pages are
 * built in memory with the PageFixtures helpers, so nothing is loaded or parsed. An item keeps a
 * pointer into the document it came from, so the document has to outlive the lists. The last tests
 * take the helpers on their own: the side of a shared cell the text is on, the test for letters
 * and digits, and the cutting of tags and lists out of markup.
 */
#include "formfill/FormFieldCollection.h"
#include "formfill/FieldIdentification.h"
#include "formfill/MarkupText.h"

#include "PageFixtures.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// Reduces a form's items to their type numbers, so that one ElementsAre checks which elements were
// taken, how many and in what order.
QList<qint32> kindsOf(const FormFieldItems& items) {
    QList<qint32> kinds;
    for (const clsAFFFieldToFillItem& item : items)
        kinds.append(item.TypeOfAffItem);
    return kinds;
}

QStringList labelsOf(const FormFieldItems& items) {
    QStringList labels;
    for (const clsAFFFieldToFillItem& item : items)
        labels.append(item.strRelatedString);
    return labels;
}

TEST(CollectFormFields, TakesTextPasswordRadioTextAreaAndListsOnly) {
    const PageDocument document = pageDocument({
        textBox(),
        pageField("INPUT", " Password "),
        pageField("INPUT", "checkbox"),
        pageField("INPUT", "hidden"),
        pageField("INPUT", "submit"),
        pageField("BUTTON", "submit"),
        pageField("INPUT", "email"),
        radioButton("g"),
        radioButton("g"),
        radioButton("g"),
        pageField("textarea", "textarea"),
        list({}),
        pageField("A"),
    });
    const QList<FormFieldItems> forms = CollectFormFields(document);
    ASSERT_EQ(forms.size(), 1);
    // Text, password and email inputs give 1, radio buttons 5, the text area 3 and the list 4. The
    // padded " Password " still counts, so the type is compared without regard to case or outer
    // spaces. Checkbox, hidden, submit, button and link elements leave no item behind.
    EXPECT_THAT(kindsOf(forms[0]), ElementsAre(1, 1, 1, 5, 5, 5, 3, 4));
    // The item points at the document's own element, not at a copy. Index 1 is the password box in
    // both lists because nothing before it was skipped.
    EXPECT_EQ(forms[0][1].varPointerToElement, &document.elements[1]);
}

TEST(CollectFormFields, OneCollectionPerFormInDocumentOrder) {
    PageElement outside = textBox(QStringLiteral("Search"));
    outside.formIndex = -1;
    PageElement second = textBox(QStringLiteral("Second"));
    second.formIndex = 2;
    PageElement beyond = textBox(QStringLiteral("Beyond"));
    beyond.formIndex = 7;
    // With three forms the valid indexes are 0 to 2, so the fields with -1 and 7 belong to no
    // collection and are dropped.
    const PageDocument document = pageDocument({second, outside, textBox(QStringLiteral("First")), beyond}, 3);
    const QList<FormFieldItems> forms = CollectFormFields(document);
    ASSERT_EQ(forms.size(), 3);
    EXPECT_THAT(labelsOf(forms[0]), ElementsAre("First"));
    // A form without fields keeps its empty list, so a position in the result is still the form's
    // index: "Second" stays at 2.
    EXPECT_TRUE(forms[1].isEmpty());
    EXPECT_THAT(labelsOf(forms[2]), ElementsAre("Second"));
    const PageDocument formless = pageDocument({}, 0);
    EXPECT_TRUE(CollectFormFields(formless).isEmpty());
}

TEST(CollectFormFields, OutsideTablesTheTextBeforeIsTheLabelAndLongOnesKeepBothEnds) {
    // 81 characters is one over the limit of 80. The first 40 and the last 40 are kept, so exactly
    // the X in the middle goes, while the label of 80 characters above it passes whole.
    const QString long81 = QString(40, u'a') + u'X' + QString(40, u'b');
    const PageDocument document = pageDocument({
        textBox(QStringLiteral("E-mail"), QStringLiteral("Phone")),
        textBox(QString(80, u'c')),
        textBox(long81),
        textBox(QString(), QStringLiteral("Name")),
    });
    const QList<FormFieldItems> forms = CollectFormFields(document);
    EXPECT_THAT(labelsOf(forms[0]),
                ElementsAre("E-mail", QString(80, u'c'), QString(40, u'a') + QString(40, u'b'), QString()));
    EXPECT_FALSE(forms[0][0].blItemInATable);
    // "Name" stands after the box, so it does not become the label, yet the field is left
    // Unidentified rather than marked otherwise.
    EXPECT_EQ(forms[0][3].WebFieldIdentifiedAs, ffc::Unidentified);
}

TEST(CollectFormFields, InTablesTheCellTextOver80CharactersIsCutTo100) {
    const struct {
        qsizetype length;
        // A text of 81 to 100 characters is kept whole and one of 101 loses its last character.
        // Unlike the labels outside tables, the end is cut and not the middle.
        qsizetype kept;
    } cases[] = {{80, 80}, {81, 81}, {100, 100}, {101, 100}, {5000, 100}};
    for (const auto& c : cases) {
        const QString text = QString(c.length, u'w');
        const PageDocument document = pageDocument({inCell(textBox(), 1, text)});
        const QList<FormFieldItems> forms = CollectFormFields(document);
        // The leading space is the joint between the text of the neighbouring cells, empty here,
        // and the cell's own text.
        EXPECT_EQ(forms[0][0].strRelatedString, QStringLiteral(" ") + QString(c.kept, u'w')) << c.length;
    }
}

TEST(CollectFormFields, TableLabelsComeFromTheCellsToTheLeftOrAbove) {
    // The cells to the left are listed nearest first, then come the cell above and the cells to
    // the left of that one. The label is the text found there, one space and the field's own cell
    // text trimmed, so "Phone" and " (mobile) " give "Phone (mobile)". A cell holding a field
    // stops the walk along the row, and in the row above it ends the search, which leaves only the
    // space.
    const struct {
        const char* name;
        PageElement field;
        const char* label;
    } cases[] = {
        {"label cell to the left", inCell(textBox(), 1, "", {labelCell("First name:")}), "First name: "},
        {"blank cells skipped", inCell(textBox(), 2, " ", {labelCell(" \t "), labelCell("Surname")}), "Surname "},
        {"own text after the context", inCell(textBox(), 3, " (mobile) ", {labelCell("Phone")}), "Phone (mobile)"},
        {"field cell ends the row; row above",
         inCell(textBox(), 4, "", {fieldCell(), labelCell("Never")}, labelCell("Post code")), "Post code "},
        {"above then left of above", inCell(textBox(), 5, "", {}, labelCell(""), {labelCell("Town")}), "Town "},
        {"above with a field ends the search", inCell(textBox(), 6, "", {}, fieldCell(), {labelCell("Never")}), " "},
        {"no row above", inCell(textBox(), 7, ""), " "},
    };
    for (const auto& c : cases) {
        const PageDocument document = pageDocument({c.field});
        const QList<FormFieldItems> forms = CollectFormFields(document);
        EXPECT_EQ(forms[0][0].strRelatedString, QString::fromUtf8(c.label)) << c.name;
        EXPECT_TRUE(forms[0][0].blItemInATable) << c.name;
    }
}

TEST(CollectFormFields, AFieldWithNoTextAnywhereIsMarkedUnlabelled) {
    const PageDocument document = pageDocument({
        inCell(textBox(), 1, "", {labelCell("Address")}),
        inCell(textBox(), 2, " : ", {fieldCell()}, labelCell("—")),
    });
    const QList<FormFieldItems> forms = CollectFormFields(document);
    // The first field has no text in its own cell but finds "Address" to its left. The second
    // meets only a colon and a dash, and punctuation does not count as a label.
    EXPECT_EQ(forms[0][0].WebFieldIdentifiedAs, ffc::Unidentified);
    EXPECT_EQ(forms[0][1].WebFieldIdentifiedAs, ffc::NoLabel);
}

TEST(CollectFormFields, ALoneListInItsCellIgnoresItsOwnOptions) {
    PageElement country = inCell(list({"France", "Spain"}), 1, "Country France Spain");
    country.cell->html = QStringLiteral("Country <SELECT name=\"c\"><option>France</option>"
                                        "<option>Spain</option></SELECT > <b>*</b>");
    const PageDocument document = pageDocument({country});
    const QList<FormFieldItems> forms = CollectFormFields(document);
    // The label comes from the cell's markup with the whole list cut out, not from its plain text,
    // which would add "France Spain". The two spaces are those that stood on either side of the
    // list.
    EXPECT_EQ(forms[0][0].strRelatedString, QStringLiteral(" Country  *"));
}

TEST(CollectFormFields, FieldsSharingACellTakeTheTextOnTheirSide) {
    const QList<PageCell> dateLabel{labelCell("Date of birth")};
    // All three boxes carry cell id 1. The first has text only after it and the last has text on
    // both sides, which decides for the text after, so each box takes the word that follows it:
    // dd, mm and yyyy.
    const PageDocument document = pageDocument({
        inCell(textBox("", "dd"), 1, "dd mm yyyy", dateLabel),
        inCell(textBox("dd", "mm"), 1, "dd mm yyyy", dateLabel),
        inCell(textBox("mm", "yyyy"), 1, "dd mm yyyy", dateLabel),
    });
    const QList<FormFieldItems> forms = CollectFormFields(document);
    EXPECT_THAT(labelsOf(forms[0]), ElementsAre("Date of birth dd", "Date of birth mm", "Date of birth yyyy"));
    EXPECT_EQ(forms[0][2].strMultiElementCellSpecificText, QStringLiteral("yyyy"));
    EXPECT_EQ(forms[0][0].intNoOfElementsInTableCell, 3);

    // IdentifyFormFields writes its findings into the items, so it works on a copy of the const
    // result. The shared "Date of birth" alone could not tell the three apart; the word from each
    // box's own side does.
    QList<FormFieldItems> identified = forms;
    FieldTypeCounts counts{};
    IdentifyFormFields(identified, {}, counts);
    EXPECT_EQ(identified[0][0].WebFieldIdentifiedAs, ffc::BirthDay);
    EXPECT_EQ(identified[0][1].WebFieldIdentifiedAs, ffc::BirthMonth);
    EXPECT_EQ(identified[0][2].WebFieldIdentifiedAs, ffc::BirthYear);
}

TEST(WhichSideIsElementAdjacentTextOn, FirstAndLastFieldsDecide) {
    const struct {
        const char* firstBefore;
        const char* firstAfter;
        const char* lastBefore;
        const char* lastAfter;
        // 0 means no usable text, 1 both sides, 2 before and 8 after. Only the first and last
        // fields of the cell are asked. Text after the first and before the last, as in "a" and
        // "b", could belong to either, so it gives 1. The " - " row gives 0 because punctuation
        // counts as no text.
        qint32 side;
    } cases[] = {
        {"", "", "", "", 0},    {"a", "b", "", "", 1},   {"", "", "a", "", 2}, {"", "", "", "a", 8},
        {"a", "", "", "", 2},   {"a", "", "", "b", 8},   {"", "a", "", "", 8}, {"", "a", "b", "", 1},
        {"", "a", "b", "c", 8}, {" - ", "", "", " ", 0},
    };
    for (const auto& c : cases) {
        const PageElement first = textBox(c.firstBefore, c.firstAfter);
        const PageElement last = textBox(c.lastBefore, c.lastAfter);
        EXPECT_EQ(WhichSideIsElementAdjacentTextOn({&first, &last}), c.side)
            << c.firstBefore << "|" << c.firstAfter << "|" << c.lastBefore << "|" << c.lastAfter;
    }
}

TEST(WhichSideIsElementAdjacentTextOn, SharedCellsWithTextOnBothSidesJoinIt) {
    const PageDocument document = pageDocument({
        inCell(textBox("From", "to"), 1, "From to until"),
        inCell(textBox("to", "until"), 1, "From to until"),
        inCell(textBox(" ", " "), 2, "Phone", {}),
        inCell(radioButton("r", " ", " "), 2, "Phone", {}),
    });
    const QList<FormFieldItems> forms = CollectFormFields(document);
    // The first box has text on both sides, so the side is 1 and both texts are kept, with a
    // marker where the field stood.
    EXPECT_EQ(forms[0][0].strMultiElementCellSpecificText, QStringLiteral("From <@@> to"));
    // The fields of cell 2 have only blanks beside them, so there is no text of their own and the
    // label falls back to that of the whole cell.
    EXPECT_EQ(forms[0][2].strMultiElementCellSpecificText, QString());
    EXPECT_EQ(forms[0][2].strRelatedString, QStringLiteral(" Phone"));
}

TEST(HasAlphanumeric, OnlyTheFirstFiftyCharactersCount) {
    EXPECT_TRUE(HasAlphanumeric(QStringLiteral("   -- 7")));
    EXPECT_FALSE(HasAlphanumeric(QStringLiteral(" ... ")));
    // Cyrillic letters do not count, so a label written only in them is treated like punctuation.
    EXPECT_FALSE(HasAlphanumeric(QString::fromUtf8("Адрес")));
    // Here the letter is at index 50, just past the range examined; in the next line it is at
    // index 49, the last one read.
    EXPECT_FALSE(HasAlphanumeric(QString(50, u'-') + u'a'));
    EXPECT_TRUE(HasAlphanumeric(QString(49, u'-') + u'a'));
}

TEST(MarkupText, TagsAndListsAreCut) {
    const struct {
        const char* html;
        const char* text;
    } stripped[] = {
        {"a<b>c</b>d", "acd"}, {"a<b", "a<b"}, {"a>b<c>d", "a>bd"}, {"<<x>>", ">"}, {"", ""}, {"plain", "plain"},
    };
    for (const auto& c : stripped)
        EXPECT_EQ(StripInnerHTML(QString::fromUtf8(c.html)), QString::fromUtf8(c.text)) << c.html;
    const struct {
        const char* html;
        const char* text;
    } lists[] = {
        {"x<select name=a><option>1</option></select>y", "x<!@#BRONIK>y"},
        {"x< SeLeCt><option>1</option>< / SELECT >y", "x<!@#BRONIK>y"},
        {"<select>a</select>-<select>b</select>", "<!@#BRONIK>-<!@#BRONIK>"},
        {"x<select><option>open", "x<select><option>open"},
        {"select one: <b>select</b>", "select one: <b>select</b>"},
        {"x<select>a</select", "x<select>a</select"},
    };
    for (const auto& c : lists)
        EXPECT_EQ(StripSelectInnerHTML(QString::fromUtf8(c.html)), QString::fromUtf8(c.text)) << c.html;
}

} // namespace
