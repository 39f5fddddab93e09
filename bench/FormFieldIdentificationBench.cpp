/*
 * Times the form filler's field work on one made-up page, with no browser involved. The page is
 * built once before the timing; each iteration then collects its elements into forms and hands
 * those forms on to be identified, so the time shown is the sum of both steps.
 */
#include "support/BenchCases.h"

#include "formfill/FieldIdentification.h"
#include "formfill/FormFieldCollection.h"

namespace {

// A long registration page: 1,000 fields in ten forms, half labelled by the text before them, half in
// two-column tables, with lists of a hundred options and radio groups among them.
PageDocument registrationPage() {
    static const char* const labels[] = {
        "Title",         "First name",   "Surname",   "E-mail address",   "Home phone",
        "Work phone",    "Mobile",       "Fax",       "Address",          "",
        "Town",          "City",         "Post code", "Post code",        "Country",
        "Date of birth", "Company name", "Web site",  "Evening tel.",     "Daytime tel.",
        "House number",  "Flat",         "County",    "Favourite colour", "User name"};
    PageDocument document;
    document.readable = true;
    document.forms.resize(10);
    for (int i = 0; i < 1000; ++i) {
        PageElement element;
        element.path = QStringLiteral("0/1/%1").arg(i);
        element.formIndex = i / 100;
        // The 25 labels repeat, and because 25 is odd each one turns up in both layouts: label 0
        // is the plain text before field 0 and the table cell to the left of field 25.
        const QString label = QString::fromLatin1(labels[i % std::size(labels)]);
        element.tag = QStringLiteral("INPUT");
        element.type = QStringLiteral("text");
        // 7 and 3 are odd, so all the lists and radio buttons fall into the table half below:
        // field 17 is a list, field 13 the radio button of group1.
        if (i % 10 == 7) {
            element.tag = QStringLiteral("SELECT");
            for (int n = 0; n < 100; ++n)
                element.options.append({QString::number(n), QString::number(n)});
        } else if (i % 10 == 3) {
            element.type = QStringLiteral("radio");
            element.name = QStringLiteral("group%1").arg(i / 10);
        }
        if (i % 2 == 0) {
            element.textBefore = label;
        } else {
            PageTableCell cell;
            cell.cellId = i;
            cell.cellIndex = 1;
            cell.html = QStringLiteral("<span>*</span>");
            cell.text = QStringLiteral("*");
            cell.toTheLeft = {{label, false}};
            element.cell = cell;
        }
        document.elements.append(element);
    }
    return document;
}

// Target: under 20 ms a page.
void identifyFormFields(benchmark::State& state) {
    const PageDocument page = registrationPage();
    const clsFormFillerDataItem identity;
    FieldTypeCounts counts{};
    for (auto _ : state) {
        // Collected anew each time, so that no identification starts from forms an earlier one has
        // already gone through.
        QList<FormFieldItems> forms = CollectFormFields(page);
        IdentifyFormFields(forms, identity, counts);
        benchmark::DoNotOptimize(forms);
    }
}

} // namespace

BENCHMARK(identifyFormFields)
    ->Name("form fields of a 1,000-field page collected and identified")
    ->Unit(benchmark::kMillisecond);
