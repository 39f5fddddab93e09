/*
 * Prints services through PrintAllServiceRecords into a PDF file and checks the listing from two
 * sides: the copies of the text document that PdfSurface takes at each progress report, and the
 * text that pdftotext reads back from the file. The fixture hands its surface to the printing code
 * in SetUp and takes it away in TearDown. A test adds its services, calls openServices so that the
 * recordsets and the current record are in place, prints, and then compares. The expected results
 * are 0 for a finished print, 1 for a failed one, 2 when there is nothing to print and 3 when the
 * surface stopped it. Several tests also check that the listing is emptied and the current service
 * is unchanged afterwards.
 */
#include "UserDbFixture.h"

#include "platform/desktop/MsgBox.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/ServicePrinting.h"
#include "userdb/UserDatabaseSession.h"

#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <limits>
#include <memory>

namespace {

// The print dialog's box, printing into a PDF file. Keeps a copy of the box as it was each time it was told
// of progress (the last is the whole listing when it fits on a page), how far each told, and how many pages
// the box held at most; stops the printing when told stopAt services.
class PdfSurface : public ServicePrintSurface {
public:
    // Naming the output file does not create it; the file appears only once something is printed,
    // which the test without services relies on.
    explicit PdfSurface(const QString& file) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    }

    QTextDocument& rtbPrintingRTB() override { return document; }
    QPrinter& currentPrinter() override { return printer; }
    // The copy has to be taken here, because the surface's document is empty again once
    // PrintAllServiceRecords returns. Each reset frees the previous copy, so only the last one
    // survives. Returning false asks the printing to stop: with stopAt 40, a report of 39 goes on
    // and a report of 40 or more stops.
    bool printingProgress(int composed, int services) override {
        printed.reset(document.clone());
        progress.append({composed, services});
        mostPagesHeld = std::max(mostPagesHeld, document.pageCount());
        return composed < stopAt;
    }

    QTextDocument document;
    QPrinter printer;
    // Stays null until the first progress report, which is how a test tells that no printing took
    // place.
    std::unique_ptr<QTextDocument> printed;
    QList<std::pair<int, int>> progress;
    int mostPagesHeld = 0;
    // The default is above any count of services, so printing runs to its end unless a test lowers
    // it.
    int stopAt = std::numeric_limits<int>::max();
};

// The service field that holds the notes.
constexpr qint16 CommentsField = 8;

// These seven are printed for every service at every detail level, even when their values are
// empty. The order is the order in the listing.
const QStringList BasicLabels = {"URL:", "Username:", "Password:", "Password 2:", "Pin 1:", "Pin 2:", "Comments:"};

// Level 0 leaves these out, level 1 prints just those that have a value, and level 2 prints them
// all. Spelling and order must stay exactly as the listing writes them, since the tests compare
// whole lines of text.
const QStringList FurtherLabels = {"Category:",
                                   "Question Asked:",
                                   "Answer Given:",
                                   "Access Telephone 1:",
                                   "Access Telephone 2:",
                                   "Dailup Password:",
                                   "Dailup User ID:",
                                   "Email Logon Code:",
                                   "Email Password:",
                                   "Email 1:",
                                   "Email 2:",
                                   "Expires:",
                                   "Extra Comments:",
                                   "Free URL Address:",
                                   "FTP Address:",
                                   "Incoming Mail Server:",
                                   "Last Logged On:",
                                   "Main Email Address:",
                                   "Main Telephone:",
                                   "News Password:",
                                   "News Username:",
                                   "Outgoing Mail Server:",
                                   "Setup Date:",
                                   "Tech. Support:",
                                   "Web Space:",
                                   "Webspace Password:",
                                   "Webspace Username:"};

class ServicePrintingTest : public UserDbTest {
protected:
    // The base comes first, so that the database is ready before the surface is offered. The
    // function hands out a reference to this fixture's own member, so it must not outlive the
    // fixture.
    void SetUp() override {
        UserDbTest::SetUp();
        SetServicePrintSurface([this]() -> ServicePrintSurface& { return surface; });
    }

    // Takes the surface away while it still exists; otherwise the printing code would keep a
    // function that refers to a destroyed fixture.
    void TearDown() override {
        SetServicePrintSurface(nullptr);
        UserDbTest::TearDown();
    }

    // Call this after the services have been added. A failed ASSERT leaves this helper only, not
    // the test that called it.
    void openServices() {
        ASSERT_EQ(OpenServiceRecordsets(), 0);
        LoadCurrentServiceRecord(gCurrentServiceRecord);
    }

    // Gives the last copy taken, or an empty text when progress was never reported.
    QString printedText() const { return surface.printed ? surface.printed->toPlainText() : QString(); }

    // The text of the PDF as a reader finds it on the pages, a form feed after each.
    QString pdfText() const {
        QProcess reader;
        // The dash sends the text to standard output instead of a file beside the PDF.
        reader.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // A tool that cannot be started, or that runs for more than a minute, gives an empty text,
        // and the caller's comparison then fails.
        if (!reader.waitForFinished(60000))
            return QString();
        return QString::fromUtf8(reader.readAllStandardOutput());
    }

    // Line wraps in the PDF fall where the page width puts them, so texts are compared without
    // white space. This also removes the form feeds between pages. The text is taken by value
    // because remove changes it in place.
    static QString withoutSpaces(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }

    // One service's line: the name, then each label with its value.
    static QString line(int number, const QString& name, const QList<std::pair<QString, QString>>& fields) {
        // A comma and a space follow every value, the last one too: number 1, name Solo and an
        // empty URL give "1: Service Name:Solo, URL:, ".
        QString text = QStringLiteral("%1: Service Name:%2, ").arg(number).arg(name);
        for (const auto& [label, value] : fields)
            text += label + value + QStringLiteral(", ");
        return text;
    }

    // Must stay declared before surface, whose constructor takes this path. The program folder
    // belongs to the base class and therefore exists by then.
    const QString pdf = programFolder.file(QStringLiteral("listing.pdf"));
    PdfSurface surface{pdf};
};

// With no services the call returns 2 before it touches the document, reports progress or creates
// the file.
TEST_F(ServicePrintingTest, NoServicesPrintNothing) {
    openServices();
    // A text of its own shows whether the document was cleared or rewritten.
    surface.document.setPlainText(QStringLiteral("untouched"));
    EXPECT_EQ(PrintAllServiceRecords(ENC_BLOWFISH, 2, 10), 2);
    EXPECT_EQ(surface.document.toPlainText(), QStringLiteral("untouched"));
    EXPECT_FALSE(surface.printed);
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

// Fields without a value still get their label and comma at level 0, and the line ends with a
// trailing comma and space.
TEST_F(ServicePrintingTest, AnEmptyServiceAtTheFirstLevelIsItsNameAndTheSevenLabels) {
    addService(QStringLiteral("Solo"));
    openServices();
    EXPECT_EQ(PrintAllServiceRecords(ENC_BLOWFISH, 0, 8), 0);
    EXPECT_EQ(printedText(), QStringLiteral("Account Details\n1: Service Name:Solo, URL:, Username:, Password:, "
                                            "Password 2:, Pin 1:, Pin 2:, Comments:, \n"));
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // The live document has been cleared by now; the text compared above came from the copy.
    EXPECT_TRUE(surface.document.isEmpty());
}

// Bank has a few values and Mail has none, so the three levels can be told apart by which empty
// fields they show.
TEST_F(ServicePrintingTest, EachDetailLevelPrintsItsFields) {
    addService(QStringLiteral("Bank"), QStringLiteral("ann"), QStringLiteral("s3cret"));
    addService(QStringLiteral("Mail"));
    openServices();
    // A new recordset on the second table stands on its first row, which is Bank's because Bank
    // was added first. The values are written encrypted, as the printing decrypts them with the
    // same method.
    auto rs = gUserDB->OpenRecordset(QStringLiteral("ISPDetails2"));
    rs->Edit();
    rs->SetField(QStringLiteral("Category"), EncryptString(QStringLiteral("money"), ENC_BLOWFISH));
    rs->SetField(QStringLiteral("Expires"), EncryptString(QStringLiteral("2030"), ENC_BLOWFISH));
    rs->Update();

    QList<std::pair<QString, QString>> bankBasic, mailBasic;
    for (const QString& label : BasicLabels) {
        bankBasic.append({label, label == QLatin1String("Username:")   ? QStringLiteral("ann")
                                 : label == QLatin1String("Password:") ? QStringLiteral("s3cret")
                                                                       : QString()});
        mailBasic.append({label, QString()});
    }
    QList<std::pair<QString, QString>> bankAll = bankBasic, mailAll = mailBasic;
    for (const QString& label : FurtherLabels) {
        const QString value = label == QLatin1String("Category:")  ? QStringLiteral("money")
                              : label == QLatin1String("Expires:") ? QStringLiteral("2030")
                                                                   : QString();
        bankAll.append({label, value});
        mailAll.append({label, QString()});
    }
    // At level 1 the seven basic labels stay, filled or not, and of the others just the two with a
    // value follow. Mail has no such values, so its line at level 1 equals its line at level 0.
    const QList<std::pair<QString, QString>> bankSet =
        bankBasic + QList<std::pair<QString, QString>>{{QStringLiteral("Category:"), QStringLiteral("money")},
                                                       {QStringLiteral("Expires:"), QStringLiteral("2030")}};
    const struct {
        qint32 level;
        QString bank;
        QString mail;
    } cases[] = {
        {0, line(1, QStringLiteral("Bank"), bankBasic), line(2, QStringLiteral("Mail"), mailBasic)},
        {1, line(1, QStringLiteral("Bank"), bankSet), line(2, QStringLiteral("Mail"), mailBasic)},
        {2, line(1, QStringLiteral("Bank"), bankAll), line(2, QStringLiteral("Mail"), mailAll)},
    };
    // Each round prints over the same PDF, so its text must be read before the next round starts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(PrintAllServiceRecords(ENC_BLOWFISH, c.level, 10), 0);
        const QString listing = QStringLiteral("Account Details\n") + c.bank + u'\n' + c.mail + u'\n';
        EXPECT_EQ(printedText(), listing);
        // The page shows the same, where lines wrap, with its number at the foot.
        EXPECT_EQ(withoutSpaces(pdfText()), withoutSpaces(listing + QStringLiteral("1")));
    }
}

// The last argument of PrintAllServiceRecords is the point size of the service lines. The heading
// keeps its 14 points whatever that size is; here the services use 8.
TEST_F(ServicePrintingTest, HeadingIsCentredAtFourteenPointsAndLabelsStandOut) {
    addService(QStringLiteral("Bank"), QStringLiteral("ann"));
    openServices();
    ASSERT_EQ(PrintAllServiceRecords(ENC_BLOWFISH, 0, 8), 0);
    const QTextDocument& doc = *surface.printed;
    // Bold must come from the single pieces of text and not from the document's default font, or
    // the values would be bold as well.
    EXPECT_FALSE(doc.defaultFont().bold());
    const QTextBlock heading = doc.firstBlock();
    // The alignment can carry vertical flags too, so the mask keeps the horizontal part alone for
    // the comparison.
    EXPECT_EQ(heading.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat headingFormat = heading.begin().fragment().charFormat();
    EXPECT_TRUE(headingFormat.font().bold());
    EXPECT_TRUE(headingFormat.fontUnderline());
    EXPECT_EQ(headingFormat.fontPointSize(), 14);

    const QTextBlock service = heading.next();
    EXPECT_EQ(service.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    struct Piece {
        QString text;
        bool bold;
        bool underline;
    };
    QList<Piece> pieces;
    // A fragment is a run of text in one format, so each change between label and value starts a
    // new piece. The name and the comma after it share a format and arrive together as "Bank, ".
    for (auto it = service.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        EXPECT_EQ(format.fontPointSize(), 8);
        pieces.append({it.fragment().text(), format.font().bold(), format.fontUnderline()});
    }
    // Ends the test here if there are too few pieces, before they are read by index.
    ASSERT_GE(pieces.size(), 4);
    EXPECT_EQ(pieces[0].text, QStringLiteral("1: Service Name:"));
    EXPECT_TRUE(pieces[0].bold && pieces[0].underline);
    EXPECT_EQ(pieces[1].text, QStringLiteral("Bank, "));
    EXPECT_FALSE(pieces[1].bold || pieces[1].underline);
    EXPECT_EQ(pieces[2].text, QStringLiteral("URL:"));
    // The service name label is bold and underlined, while the field labels are bold only.
    EXPECT_TRUE(pieces[2].bold && !pieces[2].underline);
}

// The service index counts from 1 and AbsolutePosition from 0, so the second service is 2 in the
// first and 1 in the second.
TEST_F(ServicePrintingTest, TheShownServiceAndBothCursorsStayPut) {
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        addService(QString::fromLatin1(name));
    openServices();
    MoveNextServiceRecord(gCurrentServiceRecord);
    // A copy, so that a change to the global record during printing would show in the comparison
    // at the end.
    const ServiceRecord shown = gCurrentServiceRecord;
    EXPECT_EQ(PrintAllServiceRecords(ENC_BLOWFISH, 1, 12), 0);
    // Gamma in the listing proves that printing went beyond the shown service, so the position
    // checks below mean something.
    EXPECT_TRUE(printedText().contains(QStringLiteral("3: Service Name:Gamma")));
    EXPECT_EQ(GetCurrentServiceRecordIndex(), 2);
    EXPECT_EQ(gRsISPDetails2->AbsolutePosition(), 1);
    EXPECT_EQ(gCurrentServiceRecord.isp_name, shown.isp_name);
}

TEST_F(ServicePrintingTest, AFailedPrintIsReportedAndStillClearsTheListingAndRestoresTheCursors) {
    for (const char* name : {"Alpha", "Beta"})
        addService(QString::fromLatin1(name), QStringLiteral("user"), QStringLiteral("secret"));
    openServices();
    MoveLastServiceRecord(gCurrentServiceRecord);
    // The folder does not exist, so the PDF cannot be written and printing fails.
    surface.printer.setOutputFileName(programFolder.file(QStringLiteral("missing/folder/listing.pdf")));
    // The answer must be waiting before the call, because the box opens while it runs.
    desktop.answerNextBox(mb::OK, QStringLiteral("Error Printing User REcords!"));
    EXPECT_EQ(PrintAllServiceRecords(ENC_BLOWFISH, 2, 10), 1);
    EXPECT_TRUE(surface.document.isEmpty());
    // The last of two services is index 2 and position 1, the place it had before the failure.
    EXPECT_EQ(GetCurrentServiceRecordIndex(), 2);
    EXPECT_EQ(gRsISPDetails2->AbsolutePosition(), 1);
}

// A long listing goes out a few pages at a time, every service once and in order, page after page.
TEST_F(ServicePrintingTest, ALongListingPrintsAFewPagesAtATime) {
    constexpr int Services = 120;
    for (int n = 1; n <= Services; ++n)
        addService(QStringLiteral("Service%1").arg(n), QStringLiteral("user%1").arg(n), QStringLiteral("pw%1").arg(n));
    openServices();
    // A place in the middle, so that a cursor left at either end of the listing would be noticed.
    MoveToServiceRecordPosition(gCurrentServiceRecord, 50);
    ASSERT_EQ(PrintAllServiceRecords(ENC_BLOWFISH, 2, 14), 0);

    EXPECT_TRUE(surface.document.isEmpty());
    EXPECT_EQ(GetCurrentServiceRecordIndex(), 50);
    ASSERT_FALSE(surface.progress.isEmpty());
    // The last report must cover all 120 services out of 120.
    EXPECT_EQ(surface.progress.last(), std::make_pair(Services, Services));
    // Each report must cover more services than the one before, so no batch is empty or counted
    // twice.
    for (qsizetype i = 1; i < surface.progress.size(); ++i)
        EXPECT_GT(surface.progress[i].first, surface.progress[i - 1].first);
    // The PDF has more than 20 pages, yet the document never held more than 12 at a report, so
    // finished pages must leave it along the way.
    EXPECT_LE(surface.mostPagesHeld, 12);

    const QString text = pdfText();
    // A form feed follows every page, the last one included, which would leave an empty part at
    // the end.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    EXPECT_GT(pages.size(), 20);
    // Each page ends with its number; each service comes once, in order.
    QStringList numbers;
    int last = 0;
    // Captures the listing number and the number in the name separately, so "57: Service
    // Name:Service57," can be checked for agreement.
    static const QRegularExpression heading(QStringLiteral("(\\d+): Service Name:Service(\\d+),"));
    for (const QString& page : pages) {
        static const QRegularExpression number(QStringLiteral("(\\d+)$"));
        // The page number is the last thing on the page once white space is trimmed. A page
        // without one adds an empty text, which fails the comparison at the end.
        numbers << number.match(page.trimmed()).captured(1);
        for (auto it = heading.globalMatch(page); it.hasNext();) {
            const auto match = it.next();
            const int number = match.captured(1).toInt();
            EXPECT_EQ(match.captured(2).toInt(), number);
            // The counter carries on from page to page, so a missing, repeated or misplaced
            // service breaks the sequence wherever it occurs.
            EXPECT_EQ(number, last + 1);
            last = number;
        }
    }
    EXPECT_EQ(last, Services);
    for (int n = 1; n <= Services; ++n) {
        // The comma closes the value, so that pw1 is not found inside pw12.
        EXPECT_TRUE(text.contains(QStringLiteral("Password:pw%1,").arg(n))) << n;
    }
    for (qsizetype i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], QString::number(i + 1));
}

// A page and a half of services, each several lines long: the one that meets the foot of the first page is
// printed once, whole, on the second; nothing of it, clipped away or not, is text of the first page.
TEST_F(ServicePrintingTest, AServiceThatDoesNotFitOnAPageGoesWholeToTheNext) {
    constexpr int Services = 6;
    for (int n = 1; n <= Services; ++n)
        addService(QStringLiteral("Service%1").arg(n), QStringLiteral("user%1").arg(n), QStringLiteral("pw%1").arg(n));
    openServices();
    ASSERT_EQ(PrintAllServiceRecords(ENC_BLOWFISH, 2, 14), 0);

    const QStringList pages = pdfText().split(u'\f', Qt::SkipEmptyParts);
    // The test says something only if the services run over the end of the first page.
    ASSERT_GE(pages.size(), 2);
    const QString whole = withoutSpaces(pages.join(QString()));
    for (int n = 1; n <= Services; ++n) {
        // At level 2 every label is printed, so the expected text has to list the empty fields as
        // well.
        QList<std::pair<QString, QString>> fields{{"URL:", ""},
                                                  {"Username:", QStringLiteral("user%1").arg(n)},
                                                  {"Password:", QStringLiteral("pw%1").arg(n)},
                                                  {"Password 2:", ""},
                                                  {"Pin 1:", ""},
                                                  {"Pin 2:", ""},
                                                  {"Comments:", ""}};
        for (const QString& label : FurtherLabels)
            fields.append({label, QString()});
        const QString service = withoutSpaces(line(n, QStringLiteral("Service%1").arg(n), fields));
        // Counting over all pages joined together catches a service printed on both sides of a
        // page break.
        EXPECT_EQ(whole.count(QStringLiteral("ServiceName:Service%1,").arg(n)), 1) << n;
        EXPECT_EQ(whole.count(QStringLiteral("Password:pw%1,").arg(n)), 1) << n;
        // A service cut by a page break would have its halves on two pages, and no single page
        // would contain its complete text.
        EXPECT_TRUE(std::any_of(pages.cbegin(), pages.cend(),
                                [&](const QString& page) { return withoutSpaces(page).contains(service); }))
            << "service " << n << " is whole on one page";
    }
}

// Notes of many lines, however their lines break, keep each service whole on the page it starts on.
TEST_F(ServicePrintingTest, AServiceWhoseNotesBreakLinesAnyWayStaysWholeOnOnePage) {
    // Each round stores the same notes with another line break; the name serves to tell the rounds
    // apart in failure messages.
    const struct {
        const char* kind;
        QString lineBreak;
    } kinds[] = {
        {"CR LF", QStringLiteral("\r\n")},
        {"LF", QStringLiteral("\n")},
        {"CR", QStringLiteral("\r")},
        {"paragraph separator", QString(QChar::ParagraphSeparator)},
    };
    constexpr int Services = 12;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        // The recordsets of the previous round are closed before their rows are deleted.
        // openServices opens new ones after the next services have been added.
        CloseServiceRecordsets();
        execute(QStringLiteral("DELETE FROM ISPDetails"));
        execute(QStringLiteral("DELETE FROM ISPDetails2"));
        for (int n = 1; n <= Services; ++n) {
            QStringList note;
            // Services of different lengths: the foot of a page falls inside one.
            for (int line = 1; line < 6 + n % 5; ++line)
                note << QStringLiteral("note%1").arg(line);
            // Marks the last line of this service's notes, so the page where the service ends can
            // be found.
            note << QStringLiteral("end%1").arg(n);
            ServiceRecord service = serviceNamed(QStringLiteral("Service%1").arg(n));
            SetServiceFieldEncrypted(service, CommentsField, note.join(kind.lineBreak), ENC_BLOWFISH);
            addServiceRecord(service);
        }
        openServices();
        ASSERT_EQ(PrintAllServiceRecords(ENC_BLOWFISH, 0, 14), 0);

        const QStringList pages = pdfText().split(u'\f', Qt::SkipEmptyParts);
        ASSERT_GE(pages.size(), 2) << "the services fill more than a page";
        for (int n = 1; n <= Services; ++n) {
            // Gives the index of the first page that contains the text, or the number of pages
            // when none does.
            const auto pageOf = [&](const QString& text) {
                return std::find_if(pages.cbegin(), pages.cend(),
                                    [&](const QString& page) { return withoutSpaces(page).contains(text); }) -
                       pages.cbegin();
            };
            const auto start = pageOf(QStringLiteral("%1:ServiceName:Service%1,").arg(n));
            // A text found nowhere gives the number of pages. Without this check, a start and an
            // end both missing would compare as equal and pass.
            ASSERT_LT(start, pages.size()) << n;
            // The comma after the value keeps end1 from matching end11.
            EXPECT_EQ(pageOf(QStringLiteral("end%1,").arg(n)), start) << "service " << n << " is cut across pages";
        }
    }
}

TEST_F(ServicePrintingTest, StoppedPrintingEndsQuietlyWithTheListingClearedAndTheCursorsBack) {
    for (int n = 1; n <= 80; ++n)
        addService(QStringLiteral("Service%1").arg(n));
    openServices();
    MoveToServiceRecordPosition(gCurrentServiceRecord, 7);
    // Progress is reported for services already composed, so the last report may exceed 40, but it
    // must stay below 80.
    surface.stopAt = 40;
    // A stop asked for by the surface has its own result, 3, distinct from the 1 of a failed
    // print.
    EXPECT_EQ(PrintAllServiceRecords(ENC_BLOWFISH, 2, 10), 3);
    ASSERT_FALSE(surface.progress.isEmpty());
    EXPECT_GE(surface.progress.last().first, 40);
    EXPECT_LT(surface.progress.last().first, 80) << "nothing was composed after the stop";
    EXPECT_TRUE(surface.document.isEmpty());
    // Index 7 counts from 1 and the position below it from 0, so both name the same service.
    EXPECT_EQ(GetCurrentServiceRecordIndex(), 7);
    EXPECT_EQ(gRsISPDetails2->AbsolutePosition(), 6);
}

} // namespace
