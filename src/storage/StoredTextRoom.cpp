/*
 * Tells whether a text fits its column and reports the fields that do not fit. The capacity is
 * plain arithmetic and holds for ASCII text, whereas the fit test enciphers the text itself and
 * measures the outcome, which covers other characters too. That difference is why the messages add
 * that a field may hold fewer.
 */
#include "storage/StoredTextRoom.h"

#include "platform/desktop/MsgBox.h"
#include "storage/modEncryptionFunctions.h"

namespace {

constexpr int CipherBlockSize = 8;

const QString FewerWhereNotAscii =
    QStringLiteral("fewer where it uses characters other than plain letters, digits and punctuation");

QString overlongFieldsMessage(const QList<OverlongField>& fields) {
    // One field gets a full sentence; several get a line each, with the remark about other
    // characters once at the end.
    if (fields.size() == 1) {
        const OverlongField& field = fields.first();
        // This form of arg() fills all the places in one pass, so a caption that itself contains
        // "%2" stays as it is.
        return QStringLiteral("The \"%1\" field is too long to be stored: it holds %2 characters and can hold at most "
                              "%3, %4.\r\nPlease shorten it; nothing has been saved.")
            .arg(field.caption, QString::number(field.length), QString::number(field.capacity), FewerWhereNotAscii);
    }
    QString message = QStringLiteral("These fields are too long to be stored:");
    for (const OverlongField& field : fields) {
        message += QStringLiteral("\r\n\"%1\": it holds %2 characters and can hold at most %3")
                       .arg(field.caption, QString::number(field.length), QString::number(field.capacity));
    }
    return message + QStringLiteral("\r\nA field can hold %1.\r\nPlease shorten them; nothing has been saved.")
                         .arg(FewerWhereNotAscii);
}

} // namespace

int StoredTextCapacity(int columnSize, bool enciphered) {
    // A started block counts in full, so the remainder cannot be used: 255 - 255 % 8 = 248, and 30
    // gives 24.
    return enciphered ? columnSize - columnSize % CipherBlockSize : columnSize;
}

bool StoredTextFits(const QString& text, int columnSize, bool enciphered) {
    const QString stored = enciphered ? EncryptString(text, ENC_BLOWFISH) : text;
    return stored.size() <= columnSize;
}

void ShowOverlongFields(const QList<OverlongField>& fields) {
    MsgBox(overlongFieldsMessage(fields), mb::Exclamation);
}
