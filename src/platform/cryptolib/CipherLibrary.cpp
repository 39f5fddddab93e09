/*
 * Wraps OpenSSL's MD5 and Blowfish behind calls that return 0 on success and 1 otherwise. The
 * caller keeps the key schedule as plain words, which BlowfishSetupKeyFromRawKey() must fill
 * before any text is processed. Encryption and decryption share one block loop that differs only
 * in direction and rebuilds OpenSSL's key structure from those words on each call.
 */
#include "platform/cryptolib/CipherLibrary.h"

// The low-level Blowfish calls are deprecated in OpenSSL 3 but are the only way to hold the
// key schedule in the caller's own array.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstring>
#include <iterator>

namespace {

static_assert(sizeof(BF_LONG) == sizeof(std::uint32_t));
// The schedule is copied as raw memory, so both layouts must have the same size: 18 + 1024 = 1042
// words, or 4168 bytes.
static_assert(sizeof(BF_KEY::P) + sizeof(BF_KEY::S) == BlowfishKeyScheduleWords * sizeof(std::uint32_t));

constexpr std::int16_t MaxBlowfishKeyBytes = 56;

void scheduleToKey(const std::uint32_t* schedule, BF_KEY& key) {
    std::memcpy(key.P, schedule, sizeof key.P);
    std::memcpy(key.S, schedule + std::size(key.P), sizeof key.S);
}

void keyToSchedule(const BF_KEY& key, std::uint32_t* schedule) {
    std::memcpy(schedule, key.P, sizeof key.P);
    std::memcpy(schedule + std::size(key.P), key.S, sizeof key.S);
}

std::int32_t cipherBlocks(const std::uint8_t* input, std::uint8_t* output, std::int32_t count,
                          const std::uint32_t* schedule, int direction) {
    // A count of 0 passes even with null pointers and ends as success with nothing written.
    if (count < 0 || (count > 0 && (!input || !output || !schedule)))
        return 1;
    // For 20 bytes this is 16: two blocks are processed, the last 4 bytes stay untouched and the
    // result is 1. A non-zero result therefore does not mean that the output is unchanged.
    const std::int32_t whole = count - count % BF_BLOCK;
    if (whole > 0) {
        BF_KEY key;
        scheduleToKey(schedule, key);
        for (std::int32_t at = 0; at < whole; at += BF_BLOCK)
            BF_ecb_encrypt(input + at, output + at, &key, direction);
        // The local copy holds the key schedule; a plain memset just before it goes out of scope
        // could be optimised away.
        OPENSSL_cleanse(&key, sizeof key);
    }
    return whole == count ? 0 : 1;
}

} // namespace

std::int32_t GenerateMD5Hash(const std::uint8_t* input, std::int32_t count, std::uint8_t* digest) {
    if (count < 0 || !digest || (count > 0 && !input))
        return 1;
    unsigned int size = 0;
    return EVP_Digest(input, static_cast<size_t>(count), digest, &size, EVP_md5(), nullptr) == 1 ? 0 : 1;
}

std::int16_t BlowfishSetupKeyFromRawKey(std::uint32_t* schedule, const std::uint8_t* key, std::int16_t count) {
    if (!schedule || !key || count < 1 || count > MaxBlowfishKeyBytes)
        return 1;
    BF_KEY expanded;
    BF_set_key(&expanded, count, key);
    keyToSchedule(expanded, schedule);
    OPENSSL_cleanse(&expanded, sizeof expanded);
    return 0;
}

std::int32_t BlowfishEncryptText(const std::uint8_t* input, std::uint8_t* output, std::int32_t count,
                                 const std::uint32_t* schedule) {
    return cipherBlocks(input, output, count, schedule, BF_ENCRYPT);
}

std::int32_t BlowfishDecryptText(const std::uint8_t* input, std::uint8_t* output, std::int32_t count,
                                 const std::uint32_t* schedule) {
    return cipherBlocks(input, output, count, schedule, BF_DECRYPT);
}
