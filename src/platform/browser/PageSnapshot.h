#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// What the program reads of a page: the top document and the documents of its frames, their forms and,
// in document order, the elements the form filler and the login recorder look at, with everything they
// read of each. The page script produces it as JSON; the logic above works on this model only, so it can
// be tested on snapshots built by hand. Every value here came from a page: it is data, never code.
//
// Parsing is lenient: a member that is missing or of another type takes its default, and anything that
// is not JSON gives an empty snapshot.

// One option of a SELECT.
struct PageOption {
    QString text;
    QString value;
};

// A table cell as a label search sees it.
struct PageCell {
    QString text;            // innerText
    bool holdsField = false; // the cell is, or holds, an INPUT, SELECT or TEXTAREA
};

// The table cell (TD or TH) that holds an element, with the cells a label may come from.
struct PageTableCell {
    int cellId = -1;    // the same number for every element of one cell, unique within the document
    int cellIndex = -1; // the cell's position in its row
    QString text;       // innerText
    QString html;       // innerHTML of a cell that holds a SELECT (only a drop-down list takes its label from it)
    // The cells before it in its row, nearest first, up to and including the nearest that holds a field: a
    // label search goes no further.
    QList<PageCell> toTheLeft;
    // The cell at the same position in the row just above (the row's previous sibling, when it is a row
    // that has such a cell) and the cells before that one, nearest first, up to and including the nearest
    // that holds a field.
    std::optional<PageCell> above;
    QList<PageCell> leftOfAbove;
};

// An element above another one, nearest first.
struct PageAncestor {
    QString tag; // tagName as the page reports it
    QString id;
    QString name;   // the name attribute
    QString action; // the action attribute (FORM)
    QString href;   // the resolved address (A)
    bool hasOnclick = false;
};

// One element the logic above reads: INPUT of every type, TEXTAREA, SELECT, BUTTON, A and IMG in a
// snapshot; whatever element an event happened on in an event record.
struct PageElement {
    // Where the element is: the positions among element children from the document's root element down,
    // joined by "/" ("" is the root element itself). Actions address elements by it.
    QString path;
    QString tag;  // tagName as the page reports it ("INPUT")
    QString type; // the type as the page reports it ("text", "password", "select-one", "submit"; "" when none)
    QString name; // the name attribute, "" when absent
    QString id;
    QString value; // the current value (a SELECT's: its selected option's value)
    bool checked = false;
    int selectedIndex = -1;
    QList<PageOption> options;
    QString src; // resolved address of an IMG or an INPUT of type image
    QString alt;
    QString href;                      // resolved address of an A
    bool hasOnclick = false;           // an onclick attribute is present
    int formIndex = -1;                // position in its document's forms of the form that owns it; -1 for none
    QString textBefore;                // the text right before the element, up to the previous element or tag
    QString textAfter;                 // the text right after the element, up to the next element or tag
    std::optional<PageTableCell> cell; // the TD or TH that holds it, when it is inside one
    // The elements above it, nearest first, up to and including the first FORM or the BODY.
    QList<PageAncestor> ancestors;
};

// One form of a document.
struct PageForm {
    QString path;
    QString name;   // the name attribute
    QString id;     // the id attribute
    QString action; // the action attribute as written
};

// One document of the page: frame 0 is the top document, frame n the document of the top window's
// frame n - 1. A frame the program cannot read (another site's page) is an entry with readable false.
struct PageDocument {
    int frame = 0;
    bool readable = false;
    QString address; // the document's URL
    QString domain;
    QString title;
    QList<PageForm> forms;
    QList<PageElement> elements;

    static PageDocument fromJson(const QJsonObject& object);
};

struct PageSnapshot {
    QList<PageDocument> documents; // in frame order, top document first

    // The document of that frame, or null when the page has no such frame or it cannot be read.
    const PageDocument* document(int frame) const;

    static PageSnapshot fromJson(const QByteArray& json);
};

// One change the program makes to a page element. Nothing but a click raises events of the page.
struct PageAction {
    enum class Kind {
        SetValue,     // value := text (a SELECT chooses the first option of that value, or none)
        SetChecked,   // checked := checked
        SelectIndex,  // selectedIndex := index (-1 chooses none)
        SelectOption, // the option at index becomes selected
        Click,
    };

    int frame = 0;
    QString path;
    QString tag; // the tag the element must have; another element there is not touched
    Kind kind = Kind::SetValue;
    QString text;
    bool checked = false;
    int index = -1;

    // A row of frame, path, tag, kind, text, checked and index, as the actions script reads it.
    QJsonArray toJson() const;
};

QJsonArray actionsToJson(const QList<PageAction>& actions);

// What became of one action.
enum class PageActionOutcome {
    Done,
    NoDocument,    // the frame does not exist or cannot be read
    OtherSite,     // the document belongs to another site than the values: refused
    NoElement,     // nothing at that path, or an element with another tag
    NotApplicable, // the element has no such property (a value for an IMG, an option beyond the list)
    Failed,        // the page threw an error, or no answer came back
};

struct PageActionResult {
    PageActionOutcome outcome = PageActionOutcome::Failed;
    // What the element holds once all the actions are done; set for a change that was Done.
    QString value;
    bool checked = false;
    int selectedIndex = -1;
};

// The results in action order; an action the answer does not cover is Failed.
QList<PageActionResult> actionResultsFromJson(const QByteArray& json, qsizetype actionCount);

// True when the page refused a value because its document belongs to another site.
bool anyRefused(const QList<PageActionResult>& results);

// One user action seen on a page while it is watched.
struct PageEvent {
    enum class Kind {
        Click,
        Change, // a SELECT's choice changed
        Drop,   // something was dropped; a text box or area that received it was emptied first
        Unload, // the document is being left
    };

    Kind kind = Kind::Click;
    int frame = 0;
    QString address;     // the URL of the document it happened in
    PageElement element; // the element as it was at the moment of the event (none for Unload)

    // Nothing when the record is not a page event.
    static std::optional<PageEvent> fromJson(const QJsonObject& object);
};
