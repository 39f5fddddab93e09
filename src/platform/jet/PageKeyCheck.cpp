/*
 * Tests whether a key belongs to an encrypted file without decrypting it. The salt at the start of
 * the file and the key give an HMAC key, with which each page's stored code is recomputed until
 * one matches. One match is enough, so a damaged first page does not hide a right key.
 */
#include "platform/jet/PageKeyCheck.h"

#include <QFile>
#include <array>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace jet {

namespace {

// The cipher's page format: the file's first bytes are the key salt; each page ends in its IV and an
// HMAC-SHA1 over the page's cipher text, the IV and the page number (little-endian), the reserve rounded up to
// whole AES blocks.
constexpr int kSaltSize = 16;
constexpr int kKeySize = 32;
constexpr int kKdfIterations = 64000;
constexpr int kHmacKdfIterations = 2;
constexpr unsigned char kHmacSaltMask = 0x3a;
constexpr int kIvSize = 16;
constexpr int kHmacSize = 20;
// IV and HMAC take 36 bytes, which round up to three 16-byte blocks.
constexpr int kReserveSize = 48;

using KeyBytes = std::array<unsigned char, kKeySize>;

// Two chained derivations: key and salt give the page key, which with the masked salt gives the
// HMAC key. The second needs the first one's output, so their order is fixed. The salt must hold
// kSaltSize bytes, as that many are read whatever its length.
bool deriveHmacKey(const QByteArray& key, const QByteArray& salt, KeyBytes& hmacKey) {
    KeyBytes pageKey{};
    QByteArray hmacSalt = salt;
    for (char& byte : hmacSalt)
        byte = char(uchar(byte) ^ kHmacSaltMask);
    const bool derived =
        PKCS5_PBKDF2_HMAC_SHA1(key.constData(), int(key.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                               kSaltSize, kKdfIterations, kKeySize, pageKey.data()) == 1 &&
        PKCS5_PBKDF2_HMAC_SHA1(reinterpret_cast<const char*>(pageKey.data()), kKeySize,
                               reinterpret_cast<const unsigned char*>(hmacSalt.data()), kSaltSize, kHmacKdfIterations,
                               kKeySize, hmacKey.data()) == 1;
    OPENSSL_cleanse(pageKey.data(), pageKey.size());
    return derived;
}

bool pageAuthenticates(const QByteArray& page, quint32 pageNumber, const KeyBytes& hmacKey) {
    // The first page's salt is outside its cipher text.
    const int offset = pageNumber == 1 ? kSaltSize : 0;
    // The signed part runs through the IV, and the HMAC follows it. With 4096-byte pages, page 2
    // signs 4064 bytes from 0 and page 1 signs 4048 from 16; both find the HMAC at 4064.
    const int signedSize = int(page.size()) - offset - kReserveSize + kIvSize;
    QByteArray signedBytes = page.mid(offset, signedSize);
    for (int shift = 0; shift < 32; shift += 8)
        signedBytes.append(char(uchar(pageNumber >> shift)));
    std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
    unsigned int macSize = 0;
    const bool computed =
        HMAC(EVP_sha1(), hmacKey.data(), kKeySize, reinterpret_cast<const unsigned char*>(signedBytes.constData()),
             size_t(signedBytes.size()), mac.data(), &macSize) != nullptr;
    return computed && macSize == kHmacSize &&
           CRYPTO_memcmp(mac.data(), page.constData() + offset + signedSize, kHmacSize) == 0;
}

} // namespace

bool KeyAuthenticatesAnyPage(const QString& path, const QByteArray& key, qint64 pageSize) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < pageSize)
        return false;
    // Peeking leaves the position at 0, so the first read below still returns page 1 whole, salt
    // included.
    const QByteArray salt = file.peek(kSaltSize);
    KeyBytes hmacKey{};
    if (!deriveHmacKey(key, salt, hmacKey))
        return false;
    bool authenticated = false;
    // The slow derivation is done once, but a wrong key costs a read of the whole file. Numbering
    // starts at 1 and must follow file order, since the number is part of what is signed.
    for (quint32 pageNumber = 1; !authenticated && !file.atEnd(); ++pageNumber) {
        const QByteArray page = file.read(pageSize);
        authenticated = page.size() == pageSize && pageAuthenticates(page, pageNumber, hmacKey);
    }
    OPENSSL_cleanse(hmacKey.data(), hmacKey.size());
    return authenticated;
}

} // namespace jet
