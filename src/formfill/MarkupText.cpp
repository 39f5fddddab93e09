/*
 * Cuts tags and whole lists out of HTML by scanning for angle brackets, without parsing it. In
 * both strippers kept marks where the text not yet copied begins; once no complete match is left,
 * the rest is copied unchanged. For a list's label StripSelectInnerHTML must run first, because
 * StripInnerHTML alone would leave the option texts behind.
 */
#include "formfill/MarkupText.h"

namespace {

const QString SelectWord = QStringLiteral("select");
const QString SelectMarker = QStringLiteral("<!@#BRONIK>");

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

qsizetype skipBlanks(const QString& text, qsizetype at) {
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

// The "<" that opens the first SELECT start tag at or after from; -1 when there is none.
qsizetype FindSelectStart(const QString& text, qsizetype from) {
    for (qsizetype at = text.indexOf(SelectWord, from, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(SelectWord, at + 1, Qt::CaseInsensitive)) {
        // Looks back from the word to its bracket: "< select" counts, while the slash in
        // "</select" and the tag name in "<option selected" end the search for that hit.
        qsizetype before = at - 1;
        while (before >= from && isBlank(text[before]))
            --before;
        if (before >= from && text[before] == u'<')
            return before;
    }
    return -1;
}

// The ">" that closes the first SELECT end tag at or after from; -1 when there is none.
qsizetype FindSelectEnd(const QString& text, qsizetype from) {
    for (qsizetype open = text.indexOf(u'<', from); open >= 0; open = text.indexOf(u'<', open + 1)) {
        qsizetype at = skipBlanks(text, open + 1);
        if (at >= text.size() || text[at] != u'/')
            continue;
        at = skipBlanks(text, at + 1);
        if (QStringView(text).mid(at).startsWith(SelectWord, Qt::CaseInsensitive))
            return text.indexOf(u'>', at + SelectWord.size());
    }
    return -1;
}

} // namespace

QString StripInnerHTML(const QString& strStringToStrip) {
    const QString& text = strStringToStrip;
    QString stripped;
    qsizetype kept = 0;
    while (true) {
        const qsizetype open = text.indexOf(u'<', kept);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'>', open + 1);
        if (close < 0)
            break;
        stripped += QStringView(text).mid(kept, open - kept);
        kept = close + 1;
    }
    stripped += QStringView(text).mid(kept);
    return stripped;
}

QString StripSelectInnerHTML(const QString& strStringToStrip) {
    const QString& text = strStringToStrip;
    QString stripped;
    qsizetype kept = 0;
    while (true) {
        const qsizetype start = FindSelectStart(text, kept);
        // A list without a complete end tag gives -1 here and stays in the text.
        const qsizetype end = start < 0 ? -1 : FindSelectEnd(text, start);
        if (end < 0)
            break;
        stripped += QStringView(text).mid(kept, start - kept);
        stripped += SelectMarker;
        kept = end + 1;
    }
    stripped += QStringView(text).mid(kept);
    return stripped;
}
