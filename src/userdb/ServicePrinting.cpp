#include "userdb/ServicePrinting.h"

#include "platform/desktop/MsgBox.h"
#include "storage/basErrorReporting.h"
#include "storage/modEncryptionFunctions.h"
#include "userdb/ListingPages.h"
#include "userdb/RecordsetPosition.h"
#include "userdb/ServiceNavigation.h"
#include "userdb/ServiceRecord.h"
#include "userdb/UserDatabaseSession.h"

#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <optional>
#include <utility>

namespace {

std::function<ServicePrintSurface&()> gPrintSurface;

struct LabelledField {
    const char* label;
    QString ServiceRecord::*member;
};

const LabelledField BasicFields[] = {
    {"URL:", &ServiceRecord::url},           {"Username:", &ServiceRecord::username},
    {"Password:", &ServiceRecord::password}, {"Password 2:", &ServiceRecord::password2},
    {"Pin 1:", &ServiceRecord::Pin1},        {"Pin 2:", &ServiceRecord::Pin2},
    {"Comments:", &ServiceRecord::comments},
};

const LabelledField FurtherFields[] = {
    {"Category:", &ServiceRecord::Category},
    {"Question Asked:", &ServiceRecord::Question_Asked},
    {"Answer Given:", &ServiceRecord::Answer_Given},
    {"Access Telephone 1:", &ServiceRecord::access_telephone_1},
    {"Access Telephone 2:", &ServiceRecord::access_telephone_2},
    {"Dailup Password:", &ServiceRecord::dailup_password},
    {"Dailup User ID:", &ServiceRecord::dailup_user_id},
    {"Email Logon Code:", &ServiceRecord::email_logon_code},
    {"Email Password:", &ServiceRecord::email_password},
    {"Email 1:", &ServiceRecord::email1},
    {"Email 2:", &ServiceRecord::email2},
    {"Expires:", &ServiceRecord::Expires},
    {"Extra Comments:", &ServiceRecord::Extra_Comments},
    {"Free URL Address:", &ServiceRecord::free_url_address},
    {"FTP Address:", &ServiceRecord::ftp_address},
    {"Incoming Mail Server:", &ServiceRecord::incoming_mail_server},
    {"Last Logged On:", &ServiceRecord::last_logged_on},
    {"Main Email Address:", &ServiceRecord::main_email_address},
    {"Main Telephone:", &ServiceRecord::main_telephone},
    {"News Password:", &ServiceRecord::news_password},
    {"News Username:", &ServiceRecord::news_username},
    {"Outgoing Mail Server:", &ServiceRecord::outgoing_mail_server},
    {"Setup Date:", &ServiceRecord::setup_date},
    {"Tech. Support:", &ServiceRecord::tech_support},
    {"Web Space:", &ServiceRecord::web_space},
    {"Webspace Password:", &ServiceRecord::webspace_password},
    {"Webspace Username:", &ServiceRecord::webspace_username},
};

constexpr int HeadingPointSize = 14;
// Services composed between two looks at the pages: a few pages' worth at most.
constexpr int ServicesPerStep = 25;
constexpr qint32 PrintingStopped = 3;

// Appends at the end of the document with the attributes set last: bold is the label emphasis,
// underline the heading emphasis.
class ListingComposer {
public:
    explicit ListingComposer(QTextDocument& document) : m_cursor(&document) { m_cursor.movePosition(QTextCursor::End); }

    void labelEmphasis(bool on) { m_format.setFontWeight(on ? QFont::Bold : QFont::Normal); }
    void headingEmphasis(bool on) { m_format.setFontUnderline(on); }
    void fontSize(int points) { m_format.setFontPointSize(points); }
    void alignment(Qt::Alignment alignment) {
        QTextBlockFormat block;
        block.setAlignment(alignment);
        m_cursor.mergeBlockFormat(block);
    }

    // Appends what compose appends as one change of the document, of which its layout hears once instead of
    // at every piece of text.
    template <typename Compose> void asOneChange(Compose compose) {
        m_cursor.beginEditBlock();
        const auto end = qScopeGuard([this] { m_cursor.endEditBlock(); });
        compose();
    }

    // The paragraph at the end starts a record; the paragraphs appended after it belong to that record.
    void startRecord() { keepWithPrevious(false); }

    // Every line break the text has (CR LF, LF, CR, a paragraph separator) starts a new paragraph, which keeps
    // the alignment and belongs to the record being appended.
    void append(const QString& text) {
        const QTextBlock before = m_cursor.block();
        m_cursor.insertText(text, m_format);
        for (QTextBlock added = m_cursor.block(); added != before; added = added.previous())
            keepWithPrevious(added, true);
    }

private:
    void keepWithPrevious(bool on) { keepWithPrevious(m_cursor.block(), on); }

    void keepWithPrevious(const QTextBlock& paragraph, bool on) {
        QTextBlockFormat block;
        block.setProperty(ListingPages::KeepWithPrevious, on);
        QTextCursor(paragraph).mergeBlockFormat(block);
    }

    QTextCursor m_cursor;
    QTextCharFormat m_format;
};

// What a listing holds while it prints: the record sets' positions, the composed box, the print job and the
// record sets it opened itself. All of it is let go at the end of the listing, or at once when the session ends or
// locks under it; the listing then touches none of it again.
class ListingRun {
public:
    explicit ListingRun(bool ownSets) : m_ownSets(ownSets), m_outer(std::exchange(running, this)) {}
    ~ListingRun() {
        end();
        running = m_outer;
    }
    ListingRun(const ListingRun&) = delete;
    ListingRun& operator=(const ListingRun&) = delete;

    // The listing that prints now, if any.
    static ListingRun* current() { return running; }

    void keepPositions(jet::Recordset& details, jet::Recordset& details2) {
        m_keepDetails.emplace(details);
        m_keepDetails2.emplace(details2);
    }
    void composeIn(QTextDocument& box) { m_box = &box; }
    ListingPages& startPages(QPrinter& printer) { return m_pages.emplace(*m_box, printer); }

    bool ended() const { return m_ended; }
    void end() {
        if (std::exchange(m_ended, true))
            return;
        // An unfinished job is ended without printing the rest.
        m_pages.reset();
        // The composed listing holds every password in plain text.
        if (m_box)
            m_box->clear();
        // The service the screen shows was read, so it outlasts any damage left out: the sets go back to it.
        m_keepDetails2.reset();
        m_keepDetails.reset();
        if (m_ownSets)
            CloseServiceRecordsets();
    }

private:
    static inline ListingRun* running = nullptr;

    bool m_ownSets;
    ListingRun* m_outer;
    bool m_ended = false;
    std::optional<RestorePositionOnExit> m_keepDetails;
    std::optional<RestorePositionOnExit> m_keepDetails2;
    QTextDocument* m_box = nullptr;
    std::optional<ListingPages> m_pages;
};

void appendField(ListingComposer& out, const char* label, const QString& value) {
    out.labelEmphasis(true);
    out.append(QString::fromLatin1(label));
    out.labelEmphasis(false);
    out.append(value + QStringLiteral(", "));
}

void composeService(ListingComposer& out, const ServiceRecord& service, int position, qint32 method,
                    qint32 detailLevel) {
    out.startRecord();
    out.labelEmphasis(true);
    out.headingEmphasis(true);
    out.append(QString::number(position) + QStringLiteral(": Service Name:"));
    out.labelEmphasis(false);
    out.headingEmphasis(false);
    out.append(service.isp_name + QStringLiteral(", "));
    for (const auto& field : BasicFields)
        appendField(out, field.label, DecryptString(service.*field.member, qint16(method)));
    if (detailLevel != 0) {
        for (const auto& field : FurtherFields) {
            if (detailLevel == 2 || !(service.*field.member).isEmpty())
                appendField(out, field.label, DecryptString(service.*field.member, qint16(method)));
        }
    }
    out.append(QStringLiteral("\r\n"));
}

} // namespace

void SetServicePrintSurface(std::function<ServicePrintSurface&()> surface) {
    gPrintSurface = std::move(surface);
}

void EndRunningListing() {
    if (ListingRun* run = ListingRun::current())
        run->end();
}

qint32 PrintAllServiceRecords(qint32 method, qint32 detailLevel, qint16 fontSize) {
    // Without the password screen (only the form filler shown) no service record set is open: the listing opens
    // its own for as long as it prints.
    const bool ownSets = !gRsISPDetails;
    if (ownSets && OpenServiceRecordsets() != 0)
        return 1;
    ListingRun run(ownSets);
    try {
        jet::Recordset& details = requireOpen(gRsISPDetails);
        jet::Recordset& details2 = requireOpen(gRsISPDetails2);
        run.keepPositions(details, details2);
        // Every service is read before the first is composed: those a damaged file cannot give are left out and
        // told of now, not met half way through the listing. Services found unreadable before are not read again.
        // A report's box lets the user end the session, and the listing with it.
        if (UnreadableServiceCount() >= 0)
            LeaveOutUnreadableServices();
        if (run.ended())
            return PrintingStopped;
        if (UnreadableServiceCount() < 0 || (details.RecordCount() == 0 && UnreadableServiceCount() > 0)) {
            MsgBox(QStringLiteral("Nothing was printed: no service record of this account could be read, because its "
                                  "User Database is damaged."),
                   mb::Exclamation);
            return 1;
        }
        if (details.RecordCount() == 0)
            return 2;
        if (!gPrintSurface)
            throw objectNotSet();
        ServicePrintSurface& surface = gPrintSurface();
        QTextDocument& box = surface.rtbPrintingRTB();
        run.composeIn(box);

        ServiceRecord service;
        MoveFirstServiceRecord(service);
        if (run.ended())
            return PrintingStopped;
        box.clear();
        // No undo history may keep a copy of the passwords.
        box.setUndoRedoEnabled(false);
        QFont base = box.defaultFont();
        base.setBold(false);
        box.setDefaultFont(base);
        ListingPages& pages = run.startPages(surface.currentPrinter());

        ListingComposer out(box);
        out.labelEmphasis(true);
        out.headingEmphasis(true);
        out.alignment(Qt::AlignHCenter);
        out.fontSize(HeadingPointSize);
        out.append(QStringLiteral("Account Details\r\n"));
        out.alignment(Qt::AlignLeft);
        out.headingEmphasis(false);
        out.fontSize(fontSize);

        const int services = details.RecordCount();
        for (int position = 1;; ++position) {
            // A move that did not happen would print one service forever.
            if (details.AbsolutePosition() + 1 != position) {
                // Damage met only now was left out and told of, and the sets went back to their first services.
                if (details.RecordCount() != services) {
                    MsgBox(QStringLiteral("The listing was not finished: a service record of this account could not "
                                          "be read, because its User Database is damaged."),
                           mb::Exclamation);
                    return 1;
                }
                throw RuntimeError(3021, QStringLiteral("No current record."));
            }
            out.asOneChange([&] { composeService(out, service, position, method, detailLevel); });
            if (position % ServicesPerStep == 0 || position >= services) {
                // The surface's progress window lets the user end the session or lock it, which ends the listing.
                const bool goOn = surface.printingProgress(position, services);
                if (run.ended())
                    return PrintingStopped;
                if (!goOn) {
                    pages.abort();
                    return PrintingStopped;
                }
                pages.printFinishedPages();
            }
            if (position >= services)
                break;
            MoveNextServiceRecord(service);
            if (run.ended())
                return PrintingStopped;
        }
        pages.finish();
        return 0;
    } catch (const RuntimeError& e) {
        if (!run.ended())
            ShowApplicationError(QStringLiteral("Error Printing User REcords!"), 9997, e, mb::Critical);
        return 1;
    }
}
