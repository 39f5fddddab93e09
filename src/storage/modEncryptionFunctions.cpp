/*
 * Turns QString text into bytes, runs them through the cipher library's Blowfish and MD5 routines,
 * and turns the result back into raw, hexadecimal or printable text. The dispatchers pick a
 * wrapper by method code or hash type. All cipher calls share one key schedule,
 * gBlowfishKeySchedule, so a key has to be set before text is enciphered or deciphered, and it
 * stays active until another set-up or a clear replaces it. Byte buffers that held a key, plain
 * text or a digest are wiped once the result has been made from them.
 */
#include "storage/modEncryptionFunctions.h"

#include "base/RuntimeError.h"
#include "base/SecretText.h"
#include "base/TextBytes.h"
#include "base/VbText.h"
#include "platform/desktop/MsgBox.h"
#include "storage/basENCJumbleFunctions.h"
#include "storage/basErrorReporting.h"

#include <algorithm>
#include <cstdint>
#include <limits>

std::array<quint32, BlowfishKeyScheduleWords> gBlowfishKeySchedule{};

namespace {

constexpr qsizetype BlockSize = 8;
constexpr qsizetype DigestSize = 16;

const std::uint8_t* bytesIn(const QByteArray& bytes) {
    return reinterpret_cast<const std::uint8_t*>(bytes.constData());
}

std::uint8_t* bytesOut(QByteArray& bytes) {
    return reinterpret_cast<std::uint8_t*>(bytes.data());
}

// Zero bytes that bring a byte count up to whole cipher blocks.
qsizetype blockPadding(qsizetype byteCount) {
    // The outer remainder turns a full block of padding into none: 13 bytes need 8 - 5 = 3, while
    // 16 bytes give (8 - 0) % 8 = 0.
    return (BlockSize - byteCount % BlockSize) % BlockSize;
}

// Shared by both set-up routines, which differ only in how toKeyBytes reads the key. The result
// tells only whether rawKey was empty, in which case the active schedule is left as it was; a key
// the library refuses is reported on screen and still gives 0.
qint16 setupBlowfishKeyFrom(const QString& rawKey, QByteArray (*toKeyBytes)(const QString&)) {
    if (rawKey.isEmpty()) {
        MsgBox(QStringLiteral("Cannot Set Encryption Key from Empty Raw Input Key! - 79575"), mb::Critical);
        return 1;
    }
    QByteArray key = toKeyBytes(rawKey);
    // A count beyond 16 bits stays too long rather than wrapping to a short, valid-looking one.
    const auto count = static_cast<qint16>(std::min<qsizetype>(key.size(), std::numeric_limits<qint16>::max()));
    if (BlowfishSetupKeyFromRawKey(gBlowfishKeySchedule.data(), bytesIn(key), count) != 0)
        MsgBox(QStringLiteral("Blowfish Key initilisation error!"), mb::Exclamation);
    WipeBytes(key);
    return 0;
}

// Copied into a buffer of the whole size at once, so no outgrown buffer is freed with the text still in it;
// the given bytes are wiped.
QByteArray withZeroBytes(QByteArray bytes, qsizetype pad) {
    // A negative pad counts as 0, so the copy below has room for every given byte.
    QByteArray padded(bytes.size() + std::max<qsizetype>(pad, 0), '\0');
    std::copy(bytes.cbegin(), bytes.cend(), padded.begin());
    WipeBytes(bytes);
    return padded;
}

// Input must already be padded to whole blocks, as both callers do. The output is as long as the
// padded input, so the unpadded length is not kept anywhere.
QByteArray encipher(const QByteArray& input) {
    QByteArray output(input.size(), '\0');
    BlowfishEncryptText(bytesIn(input), bytesOut(output), static_cast<std::int32_t>(input.size()),
                        gBlowfishKeySchedule.data());
    return output;
}

} // namespace

QString EncryptString(const QString& text, qint16 method) {
    switch (method) {
    case ENC_NONE:
        return text;
    case ENC_BLOWFISH:
        return BlowfishEncryptString(text);
    case ENC_BLOWFISH_HEX:
        return BlowfishEncryptHex(text);
    }
    MsgBox(QStringLiteral("Undefined case. 59306-34."), mb::Critical);
    return {};
}

// A method without a case here, ENC_BLOWFISH_HEX included, gives empty text and, unlike in
// EncryptString, no message.
QString DecryptString(const QString& text, qint16 method) {
    switch (method) {
    case ENC_NONE:
        return text;
    case ENC_BLOWFISH:
        return BlowfishDecryptString(text);
    }
    return {};
}

// Other method codes leave the active key alone. The set-up result is dropped because an empty key
// has been reported by then.
void SetEncryptionKey(qint16 method, const QString& rawKey) {
    if (method == ENC_BLOWFISH)
        SetupBlowfishKey(rawKey);
    else if (method == ENC_BLOWFISH_HEX)
        SetupBlowfishKeyFromHex(rawKey);
}

// Both methods use the same schedule, so clearing for one also drops the key of the other.
void ClearEncryptionKey(qint16 method) {
    if (method == ENC_BLOWFISH || method == ENC_BLOWFISH_HEX)
        ClearBlowfishKey();
}

QString OneWayHash(const QString& text, qint16 hashType) {
    switch (hashType) {
    case OWH_NONE:
        return text;
    case OWH_MD5_RAW:
    case OWH_MD5_HEX:
    case OWH_MD5_PRINTABLE:
        return MD5Hash(text, hashType);
    }
    MsgBox(QStringLiteral("Udendined OneWay Hash"), mb::OKOnly);
    return text;
}

// A character's position in from picks its replacement in to, so both strings must keep the same
// length (14). Codes 10 to 32 move up by 23 instead, a space (32) becoming "7" (55). Several
// characters share a replacement, ";" and "=" both giving "c", so the change cannot be undone.
QString Sanitize(const QString& text) {
    static const QString from = QStringLiteral("*+,.:;<=>?[\\]|");
    static const QString to = QStringLiteral("2iUgsc6cv43Xsq");
    QString result = text;
    for (QChar& c : result) {
        if (c.unicode() >= 10 && c.unicode() <= 32)
            c = QChar(c.unicode() + 23);
        else if (const qsizetype at = from.indexOf(c); at >= 0)
            c = to.at(at);
    }
    return result;
}

qint16 SetupBlowfishKey(const QString& rawKey) {
    return setupBlowfishKeyFrom(rawKey, StringToBytes);
}

qint16 SetupBlowfishKeyFromHex(const QString& rawKey) {
    return setupBlowfishKeyFrom(rawKey, HexToBytes);
}

void ClearBlowfishKey() {
    gBlowfishKeySchedule.fill(0);
}

QString BlowfishEncryptString(const QString& text) {
    if (text.isEmpty())
        return {};
    QByteArray plain = StringToBytes(text);
    // Counted on the UTF-8 bytes, not the characters: "é" is one character but two bytes, and gets
    // 6 zero bytes.
    const qsizetype pad = blockPadding(plain.size());
    plain = withZeroBytes(std::move(plain), pad);
    const QString cipherText = BytesToRawString(encipher(plain));
    WipeBytes(plain);
    return cipherText;
}

QString BlowfishEncryptHex(const QString& hexText) {
    if (hexText.isEmpty())
        return {};
    // Two digits make one byte, so 20 digits are 10 bytes and get 6 zero bytes. HexToBytes halves
    // the length in the same way, which keeps this count right for an odd number of digits too.
    QByteArray plain = HexToPaddedBytes(hexText, blockPadding(hexText.size() / 2));
    const QString cipherText = BytesToHex(encipher(plain));
    WipeBytes(plain);
    return cipherText;
}

QString BlowfishDecryptString(const QString& text) {
    if (text.isEmpty())
        return {};
    const QByteArray input = cipherTextToBytes(text);
    // A trailing partial block (a damaged value) is left undeciphered as zero bytes, which end the text.
    QByteArray output(input.size(), '\0');
    BlowfishDecryptText(bytesIn(input), bytesOut(output), static_cast<std::int32_t>(input.size()),
                        gBlowfishKeySchedule.data());
    // Stopping at the first zero byte is what removes the padding added when enciphering; a text
    // that itself holds a NUL comes back cut at that point.
    const QString plainText = BytesToStringToNul(output);
    WipeBytes(output);
    return plainText;
}

QString MD5Hash(const QString& text, qint16 hashType) {
    // Empty text is not hashed: the digest keeps its sixteen zero bytes and still goes through the
    // chosen output form.
    QByteArray digest(DigestSize, '\0');
    if (!text.isEmpty()) {
        // The hash type decides the input form as well as the output form: OWH_MD5_HEX reads text
        // as digit pairs, the others take it as plain text.
        QByteArray input = hashType == OWH_MD5_HEX ? HexToBytes(text) : StringToBytes(text);
        const bool hashed =
            GenerateMD5Hash(bytesIn(input), static_cast<std::int32_t>(input.size()), bytesOut(digest)) == 0;
        WipeBytes(input);
        if (!hashed) {
            ShowApplicationError(QStringLiteral("Error Returning String during MD5"), 9999,
                                 RuntimeError(rterr::InvalidProcedureCall, "Invalid procedure call or argument"),
                                 mb::Critical);
            return {};
        }
    }
    // The digest is key material: the printable form is the password key and the database password.
    QString hash;
    switch (hashType) {
    case OWH_MD5_RAW:
        hash = BytesToRawString(digest);
        break;
    case OWH_MD5_HEX:
        hash = BytesToHex(digest);
        break;
    case OWH_MD5_PRINTABLE:
        hash = BytesToPrintable(digest);
        break;
    }
    WipeBytes(digest);
    return hash;
}

QByteArray StringToBytes(const QString& s) {
    return plainTextToBytes(s);
}

QByteArray HexToBytes(const QString& s) {
    // "4A6F" gives two bytes, Val("&H4A") = 74 and Val("&H6F") = 111. An odd last digit has no
    // pair and is dropped.
    QByteArray bytes(s.size() / 2, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(static_cast<quint8>(Val(QStringLiteral("&H") + s.mid(2 * i, 2))));
    return bytes;
}

QByteArray StringToPaddedBytes(const QString& s, qsizetype pad) {
    return withZeroBytes(StringToBytes(s), pad);
}

QByteArray HexToPaddedBytes(const QString& s, qsizetype pad) {
    return withZeroBytes(HexToBytes(s), pad);
}
