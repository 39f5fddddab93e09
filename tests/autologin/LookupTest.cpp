/*
 * These tests check how a recorded login step is matched to an element of a page, and how an event
 * on an element is matched back to its step. They work on page descriptions built in memory, so no
 * browser is needed. The fixture's page holds near duplicates on purpose: a search that ignored
 * the form, the value or the image's address would return a neighbour, and the tests notice
 * because they compare the element's place in the list.
 */
#include "PageFixtures.h"

#include "autologin/basIEAutomation.h"

#include <gtest/gtest.h>

namespace {

using namespace pagefixtures;

// A page with two login forms that differ only in their action, a box outside every form, a radio
// group and three images of one name and id.
class Lookup : public testing::Test {
protected:
    void SetUp() override {
        doc = document(QStringLiteral("http://127.0.0.1/login"));
        doc.forms = {form("login", "lf", "/old"), form("login", "lf", "/new"), form("", "", "/anon")};
        // The tests refer to these elements by index: 0 and 1 are the two user boxes, 2 is the
        // loose box, 3 and 4 the radio buttons home and work, 5 the box of the nameless form, and
        // 6 to 8 the images added below. A new element belongs at the end, or the indexes shift.
        doc.elements = {
            inForm(element("INPUT", "text", "user", "u"), doc, 0),
            inForm(element("INPUT", "text", "user", "u"), doc, 1),
            element("INPUT", "text", "loose", "l"),
            inForm(element("INPUT", "radio", "kind", "k", "home"), doc, 0),
            inForm(element("INPUT", "radio", "kind", "k", "work"), doc, 0),
            inForm(element("INPUT", "text", "anon", "a"), doc, 2),
        };
        for (const auto& [src, alt] : {std::pair{"/a.png", "Go"}, {"/b.png", "Enter"}, {"/c.png", "Enter"}}) {
            PageElement image = element("IMG", "", "go", "g");
            image.src = QString::fromLatin1(src);
            image.alt = QString::fromLatin1(alt);
            // The images share tag, name and id, so the source is added to keep their paths apart.
            image.path += image.src;
            doc.elements.append(image);
        }
    }

    // The result points into doc.elements, so tests can compare addresses with at(). Changing the
    // list may move its elements, so a pointer must not be kept across a change.
    const PageElement* find(const clsAutoFillTableType& step) const { return FindRecordedElement(doc, step); }
    const PageElement& at(int index) const { return doc.elements.at(index); }

    PageDocument doc;
};

TEST_F(Lookup, TheFormIsFoundByNameIdAndActionThenByNameAndIdElseTheDocumentIsSearched) {
    struct Case {
        const char* what;
        PageForm recordedForm;
        QString elementName;
        int expected; // index into the page's elements, -1 for nothing
    };
    const Case cases[] = {
        {"the form with the recorded action", form("login", "lf", "/new"), "user", 1},
        {"action changed: the first form of that name and id", form("login", "lf", "/moved"), "user", 0},
        {"no form recorded: the whole document", PageForm(), "loose", 2},
        {"a form without name and id: the whole document", form("", "", "/gone"), "anon", 5},
        {"a form no longer on the page: the whole document", form("other", "o", "/x"), "loose", 2},
    };
    for (const Case& c : cases) {
        // The id has to go with the name: "user" has the id "u", "loose" has "l" and "anon" has
        // "a". The recorded form then decides alone which candidate is found; "/new" leads to
        // element 1, while the unknown "/moved" falls back to the first form, and so to element 0.
        clsAutoFillTableType step = stepFor(element("INPUT", "text", c.elementName,
                                                    c.elementName == "user"    ? "u"
                                                    : c.elementName == "loose" ? "l"
                                                                               : "a"),
                                            c.recordedForm);
        const PageElement* found = find(step);
        if (c.expected < 0)
            EXPECT_EQ(found, nullptr) << c.what;
        else
            EXPECT_EQ(found, &at(c.expected)) << c.what;
    }
}

TEST_F(Lookup, ARadioButtonIsFoundByItsValueAndTheTypeMustMatch) {
    // Element 3 has the same name, id and form, and comes first, so only the value "work" can lead
    // to element 4.
    clsAutoFillTableType step = stepFor(at(4), doc.forms[0]);
    EXPECT_EQ(find(step), &at(4));
    step.Value_To_Set = QStringLiteral("elsewhere");
    EXPECT_EQ(find(step), nullptr);
    clsAutoFillTableType typed = stepFor(at(0), doc.forms[0]);
    typed.Field_Type = QStringLiteral("TEXT");
    EXPECT_EQ(find(typed), nullptr) << "types compare with their letter case";
}

TEST_F(Lookup, ImagesAreFoundByExactMatchThenAltThenSrc) {
    struct Case {
        const char* what;
        QString src;
        QString alt;
        int expected;
    };
    // The second and third images share the text "Enter". With "/c.png" the exact match wins and
    // gives 8, although 7 comes earlier with the same text; with the unknown "/z.png" the text
    // alone decides and gives 7.
    const Case cases[] = {
        {"src and alt both match", "/c.png", "Enter", 8},
        {"alt alone: the first with it", "/z.png", "Enter", 7},
        {"src alone", "/a.png", "Other", 6},
        {"neither", "/z.png", "Other", -1},
    };
    for (const Case& c : cases) {
        PageElement recorded = element("IMG", "", "go", "g");
        recorded.src = c.src;
        recorded.alt = c.alt;
        const PageElement* found = find(stepFor(recorded));
        if (c.expected < 0)
            EXPECT_EQ(found, nullptr) << c.what;
        else
            EXPECT_EQ(found, &at(c.expected)) << c.what;
    }
}

TEST_F(Lookup, ASingleNearImageIsTakenEvenWhenItChangedAndOtherTagsAreNeverFound) {
    // Seven elements are kept, indexes 0 to 6, which leaves "/a.png" as the only image.
    doc.elements.resize(7);
    PageElement recorded = element("IMG", "", "go", "g");
    recorded.src = QStringLiteral("/new.png");
    recorded.alt = QStringLiteral("New");
    EXPECT_EQ(find(stepFor(recorded)), &at(6));

    doc.elements.append(element("TEXTAREA", "textarea", "note", "n"));
    // The step is made from the element itself, so every detail agrees and only the tag can be the
    // reason it is not found.
    EXPECT_EQ(find(stepFor(doc.elements.last())), nullptr);
}

TEST_F(Lookup, AnEventFindsTheStepOfItsElementInItsFrameAndForm) {
    // The two steps differ only in the action of their form. The result is an index into this
    // list, so the second user box must give 1 and not 0.
    QList<clsAutoFillTableType> steps = {stepFor(at(0), doc.forms[0]), stepFor(at(1), doc.forms[1])};
    EXPECT_EQ(FindRecordedRowForEvent(at(1), steps, 0), 1);
    EXPECT_EQ(FindRecordedRowForEvent(at(1), steps, 1), -1) << "another frame";
    // The event search needs a form, unlike the element search above, which finds this same loose
    // box in the whole document.
    EXPECT_EQ(FindRecordedRowForEvent(at(2), {stepFor(at(2))}, 0), -1) << "an element in no form";

    PageElement box = inForm(element("INPUT", "checkbox", "keep", "k", "yes"), doc, 0);
    PageElement otherBox = inForm(element("INPUT", "checkbox", "keep", "k", "no"), doc, 0);
    steps = {stepFor(box, doc.forms[0])};
    EXPECT_EQ(FindRecordedRowForEvent(box, steps, 0), 0);
    EXPECT_EQ(FindRecordedRowForEvent(otherBox, steps, 0), -1) << "check boxes differ by value";
}

TEST(ElementWalks, AnchorsFormsAndScriptAddresses) {
    PageElement image = element("IMG", "", "", "");
    EXPECT_FALSE(GetEnclosingAnchor(image));
    // Ancestors are listed from the nearest outwards. Here the walk passes the SPAN and reaches
    // the link before the body; in the list further down the body comes first and hides the link
    // behind it.
    image.ancestors = {PageAncestor{"SPAN", "", "", "", "", false}, PageAncestor{"A", "go", "", "", "/x", true},
                       PageAncestor{"BODY", "", "", "", "", false}};
    ASSERT_TRUE(GetEnclosingAnchor(image));
    EXPECT_EQ(GetEnclosingAnchor(image)->id, "go");
    image.ancestors = {PageAncestor{"BODY", "", "", "", "", false}, PageAncestor{"A", "late", "", "", "", true}};
    EXPECT_FALSE(GetEnclosingAnchor(image)) << "the walk stops at the body";
    EXPECT_FALSE(GetParentForm(image));

    // The scheme is recognised in any letter case, and an empty address is no script.
    for (const auto& [address, script] : {std::pair{"javascript:go()", true},
                                          {"JavaScript:void(0)", true},
                                          {"vbscript:x", true},
                                          {"http://127.0.0.1/a", false},
                                          {"", false}})
        EXPECT_EQ(IsScriptURL(QString::fromLatin1(address)), script) << address;
}

} // namespace
