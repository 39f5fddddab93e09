/*
 * Checks the MD5 hash forms, the clean-up of database passwords, the conversions between bytes and
 * text, and Blowfish encryption with its key handling. The key schedule is one global that
 * SetEncryptionKey fills and that encryption and decryption both use, so the fixture clears it
 * around each test. A test sets its key first, then encrypts and decrypts. Refused input is judged
 * by the message box, the returned value and whether the schedule stayed as it was.
 */
#include "base/TextBytes.h"
#include "platform/desktop/MsgBox.h"
#include "storage/basENCJumbleFunctions.h"
#include "storage/modEncryptionFunctions.h"
#include "support/ScriptedDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Every test starts and ends with no key set; ScriptedDesktop fails it on any box it did not expect.
class Encryption : public ::testing::Test {
protected:
    void SetUp() override { ClearBlowfishKey(); }
    void TearDown() override { ClearBlowfishKey(); }

    ScriptedDesktop user;
};

QByteArray hexBytes(const char* hex) {
    return QByteArray::fromHex(hex);
}

bool allZero(const std::array<quint32, BlowfishKeyScheduleWords>& schedule) {
    return std::all_of(schedule.begin(), schedule.end(), [](quint32 w) { return w == 0; });
}

} // namespace

// The hex type reads its input as hex digits, so "616263" hashes the same three bytes as "abc" and
// gives the digest of the raw row. Empty input does not give the MD5 of zero bytes: it gives
// sixteen zero bytes, shown as blanks, as '0' digits or as NUL characters depending on the type.
TEST_F(Encryption, OneWayHashByType) {
    const struct {
        QString text;
        qint16 type;
        QString hash;
    } cases[] = {
        {"abc", OWH_MD5_PRINTABLE, "Q!PY<MOqQW?}(\\@r"},
        {"616263", OWH_MD5_HEX, "900150983CD24FB0D6963F7D28E17F72"},
        {"abc", OWH_MD5_RAW, bytesToCipherText(hexBytes("900150983cd24fb0d6963f7d28e17f72"))},
        {"", OWH_MD5_PRINTABLE, QString(16, u' ')},
        {"", OWH_MD5_HEX, QString(32, u'0')},
        {"", OWH_MD5_RAW, QString(16, QChar(0))},
        {"abc", OWH_NONE, "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OneWayHash(c.text, c.type), c.hash) << c.text.toStdString() << " type " << c.type;
}

TEST_F(Encryption, PlainTextHashesAsUtf8) {
    // C3 BC is the UTF-8 form of the letter hashed below. Its Latin-1 form, the single byte FC,
    // would give a different digest.
    const QByteArray digestOfUtf8 = QByteArray::fromHex(MD5Hash("C3BC", OWH_MD5_HEX).toLatin1());
    EXPECT_EQ(MD5Hash(QString::fromUtf8("ü"), OWH_MD5_RAW), bytesToCipherText(digestOfUtf8));
}

TEST_F(Encryption, HashFormsStayInTheirAlphabets) {
    for (int i = 0; i < 300; ++i) {
        const QString text = QString::number(i * 7919) + QStringLiteral("pw");
        const QString printable = OneWayHash(text, OWH_MD5_PRINTABLE);
        ASSERT_EQ(printable.size(), 16);
        for (QChar c : printable)
            ASSERT_TRUE(c.unicode() >= 32 && c.unicode() <= 126) << printable.toStdString();
        // This type wants hex digits as input, so the text is spelled out in hex first and both
        // forms hash the same bytes.
        const QString hex = OneWayHash(QString::fromLatin1(text.toLatin1().toHex()), OWH_MD5_HEX);
        ASSERT_EQ(hex.size(), 32);
        for (QChar c : hex)
            ASSERT_TRUE(c.isDigit() || (c >= u'A' && c <= u'F')) << hex.toStdString();
    }
}

TEST_F(Encryption, UnknownHashTypeSaysSoAndReturnsTheInput) {
    user.answerNextBox(mb::OK);
    EXPECT_EQ(OneWayHash("secret", 5), "secret");
    ASSERT_EQ(user.boxes().size(), 1);
    EXPECT_EQ(user.boxes()[0].prompt, "Udendined OneWay Hash");
    EXPECT_EQ(user.boxes()[0].style, mb::OKOnly);
    EXPECT_EQ(user.boxes()[0].title, "Tarvik");
}

TEST_F(Encryption, SanitizeReplacesWhatADatabasePasswordCannotHold) {
    EXPECT_EQ(Sanitize("Q!PY<MOqQW?}(\\@r"), "Q!PY6MOqQW4}(X@r");
    // Replacement is one for one, so the 17 characters stay 17, but it cannot be undone: ';' and
    // '=' both become 'c'.
    EXPECT_EQ(Sanitize(QStringLiteral("\n\x1f *+,.:;<=>?[\\]|")), "!67"
                                                                  "2iUgsc6cv43Xsq");
    EXPECT_EQ(Sanitize("azAZ09!#~\"$%&'()-/@^_`{}"), "azAZ09!#~\"$%&'()-/@^_`{}");
    EXPECT_EQ(Sanitize(QStringLiteral("\t")), "\t");
    EXPECT_EQ(Sanitize(QString::fromUtf8("ü")), QString::fromUtf8("ü"));
    EXPECT_EQ(Sanitize(""), "");
}

TEST_F(Encryption, HexDigitPairsBecomeBytes) {
    // An odd last digit is dropped, so "abc" gives only AB and "6" gives nothing. A pair is read
    // up to its first character that is no hex digit: "AZ" gives 0A, "ZA" gives 00.
    const struct {
        QString hex;
        QByteArray bytes;
    } cases[] = {
        {"616263", "abc"}, {"ff00Aa", hexBytes("ff00aa")}, {"abc", hexBytes("ab")},
        {"6", ""},         {"AZ", hexBytes("0a")},         {"ZA", hexBytes("00")},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexToBytes(c.hex), c.bytes) << c.hex.toStdString();
    // The second argument is the number of zero bytes appended, not the total length: two bytes
    // plus three zeros make five.
    EXPECT_EQ(HexToPaddedBytes("0102", 3), hexBytes("0102000000"));
    EXPECT_EQ(StringToPaddedBytes(QString::fromUtf8("ü"), 2), hexBytes("c3bc0000"));
}

TEST_F(Encryption, BytesRenderAsText) {
    const QByteArray bytes = hexBytes("001f207e7fbdbeff");
    // The sample bytes sit where the shift changes: 1F + 32 = 63 '?', 7F - 63 = 64 '@', BD - 63 =
    // 126 '~', BE - 133 = 57 '9', FF - 133 = 122 'z'. The results stay within 32 to 126.
    EXPECT_EQ(BytesToPrintable(bytes), QStringLiteral(" ? ~@~9z"));
    EXPECT_EQ(BytesToHex(bytes), "001F207E7FBDBEFF");
    EXPECT_EQ(BytesToHex(hexBytes("0a")), "0A");
    EXPECT_EQ(BytesToRawString(bytes), bytesToCipherText(bytes));
    // Reading stops at the first zero byte, so the 63 64 behind it are lost. Without a zero byte
    // the whole array is used.
    EXPECT_EQ(BytesToStringToNul(hexBytes("6162c3bc00636400")), QString::fromUtf8("abü"));
    EXPECT_EQ(BytesToStringToNul(hexBytes("6162")), "ab");
}

TEST_F(Encryption, CipherTextFillsWholeBlocksOfTheUtf8Bytes) {
    SetEncryptionKey(ENC_BLOWFISH, "Q!PY<MOqQW?}(\\@r");
    // Lengths count UTF-8 bytes rounded up to blocks of 8. The mixed German and Russian text has 9
    // + 12 = 21 bytes and so fills 24. A text that ends on a block boundary gets no extra block.
    const struct {
        QString text;
        qsizetype cipherLength;
    } cases[] = {
        {"", 0},
        {"a", 8},
        {"12345678", 8},
        {"123456789", 16},
        {QString::fromUtf8("Grüße, пароль"), 24},
        {QString::fromUtf8("ääää"), 8},
    };
    for (const auto& c : cases) {
        const QString cipher = EncryptString(c.text, ENC_BLOWFISH);
        EXPECT_EQ(cipher.size(), c.cipherLength) << c.text.toStdString();
        EXPECT_TRUE(std::all_of(cipher.begin(), cipher.end(), [](QChar ch) { return ch.unicode() <= 0xFF; }));
        EXPECT_EQ(DecryptString(cipher, ENC_BLOWFISH), c.text) << c.text.toStdString();
    }
}

TEST_F(Encryption, DecryptionGivesBackTextsWhoseCipherHoldsZeroAndHighBytes) {
    SetEncryptionKey(ENC_BLOWFISH, "0123456789abcdef");
    bool sawZero = false, sawHigh = false;
    for (int i = 0; i < 400; ++i) {
        const QString text = QStringLiteral("pw%1-").arg(i).repeated(1 + i % 4);
        const QString cipher = EncryptString(text, ENC_BLOWFISH);
        sawZero = sawZero || cipher.contains(QChar(0));
        sawHigh = sawHigh || std::any_of(cipher.begin(), cipher.end(), [](QChar c) { return c.unicode() >= 128; });
        ASSERT_EQ(DecryptString(cipher, ENC_BLOWFISH), text);
    }
    // Without these two checks the loop could pass without having met the bytes it is meant to
    // cover.
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawHigh);
}

TEST_F(Encryption, AnotherKeyGivesAnotherCipher) {
    SetEncryptionKey(ENC_BLOWFISH, "first key");
    const QString first = EncryptString("secret", ENC_BLOWFISH);
    SetEncryptionKey(ENC_BLOWFISH, "second key");
    EXPECT_NE(EncryptString("secret", ENC_BLOWFISH), first);
    // The second key is still set here. A wrong key raises no box, it only yields other text.
    EXPECT_NE(DecryptString(first, ENC_BLOWFISH), "secret");
}

TEST_F(Encryption, HexMethodMatchesThePublishedVector) {
    SetEncryptionKey(ENC_BLOWFISH_HEX, "0000000000000000");
    EXPECT_EQ(EncryptString("0000000000000000", ENC_BLOWFISH_HEX), "4EF997456198DD78");
    // One byte is filled up with zeros to a block, so it encrypts like the eight zero bytes above.
    // Nine bytes take two blocks, and equal blocks give equal cipher because each is encrypted by
    // itself.
    EXPECT_EQ(BlowfishEncryptHex("00"), "4EF997456198DD78");
    EXPECT_EQ(BlowfishEncryptHex("000000000000000000"), "4EF997456198DD784EF997456198DD78");
    EXPECT_EQ(BlowfishEncryptHex(""), "");
    EXPECT_EQ(DecryptString("4EF997456198DD78", ENC_BLOWFISH_HEX), "");
}

TEST_F(Encryption, PlainMethodCopiesAndUnknownMethodsGiveNothing) {
    EXPECT_EQ(EncryptString("as is", ENC_NONE), "as is");
    EXPECT_EQ(DecryptString("as is", ENC_NONE), "as is");
    // Decryption gives empty text without a box, so the answer is queued only afterwards, for the
    // encryption call.
    EXPECT_EQ(DecryptString("as is", 7), "");
    user.answerNextBox(mb::OK);
    EXPECT_EQ(EncryptString("as is", 7), "");
    ASSERT_EQ(user.boxes().size(), 1);
    EXPECT_EQ(user.boxes()[0].prompt, "Undefined case. 59306-34.");
    EXPECT_EQ(user.boxes()[0].style, mb::Critical);
}

TEST_F(Encryption, EmptyKeyIsRefusedAndThePreviousKeyStays) {
    SetEncryptionKey(ENC_BLOWFISH, "the key");
    const QString before = EncryptString("secret", ENC_BLOWFISH);
    user.answerNextBox(mb::OK);
    SetEncryptionKey(ENC_BLOWFISH, "");
    ASSERT_EQ(user.boxes().size(), 1);
    EXPECT_EQ(user.boxes()[0].prompt, "Cannot Set Encryption Key from Empty Raw Input Key! - 79575");
    EXPECT_EQ(user.boxes()[0].style, mb::Critical);
    EXPECT_EQ(EncryptString("secret", ENC_BLOWFISH), before);
    user.answerNextBox(mb::OK);
    EXPECT_EQ(SetupBlowfishKeyFromHex(""), 1);
}

TEST_F(Encryption, KeyTheLibraryRefusesIsReportedAndThePreviousKeyStays) {
    SetEncryptionKey(ENC_BLOWFISH, "the key");
    const auto before = gBlowfishKeySchedule;
    // Blowfish takes at most 56 key bytes, so 57 is one too many. "Z" is a lone hex digit and
    // yields no key bytes. 65536 + 16 would look like a valid 16 if the length were cut to 16
    // bits.
    const struct {
        QString key;
        bool hex;
    } refused[] = {{QString(57, u'k'), false}, {"Z", true}, {QString(65536 + 16, u'k'), false}};
    for (const auto& c : refused) {
        const qsizetype shown = user.boxes().size();
        user.answerNextBox(mb::OK);
        // A refused key returns 0, as an accepted one does, whereas an empty key returns 1. Only
        // the box and the unchanged schedule show the refusal.
        EXPECT_EQ(c.hex ? SetupBlowfishKeyFromHex(c.key) : SetupBlowfishKey(c.key), 0);
        ASSERT_EQ(user.boxes().size(), shown + 1);
        EXPECT_EQ(user.boxes().last().prompt, "Blowfish Key initilisation error!");
        EXPECT_EQ(user.boxes().last().style, mb::Exclamation);
        EXPECT_EQ(gBlowfishKeySchedule, before);
    }
}

TEST_F(Encryption, ClearingTheKeyZeroesTheSchedule) {
    EXPECT_TRUE(allZero(gBlowfishKeySchedule));
    EXPECT_EQ(SetupBlowfishKey("k"), 0);
    EXPECT_FALSE(allZero(gBlowfishKeySchedule));
    // Clearing for a method other than Blowfish must leave the Blowfish schedule alone.
    ClearEncryptionKey(ENC_NONE);
    EXPECT_FALSE(allZero(gBlowfishKeySchedule));
    ClearEncryptionKey(ENC_BLOWFISH);
    EXPECT_TRUE(allZero(gBlowfishKeySchedule));
}

TEST_F(Encryption, DamagedCipherTextDecryptsOnlyItsWholeBlocks) {
    SetEncryptionKey(ENC_BLOWFISH, "the key");
    const QString cipher = EncryptString("ABCDEFGHIJ", ENC_BLOWFISH);
    ASSERT_EQ(cipher.size(), 16);
    // 13 characters hold one whole block and 5 left over, which are ignored. 5 characters hold no
    // whole block, so nothing comes back.
    EXPECT_EQ(DecryptString(cipher.left(13), ENC_BLOWFISH), "ABCDEFGH");
    EXPECT_EQ(DecryptString(cipher.left(5), ENC_BLOWFISH), "");
}
