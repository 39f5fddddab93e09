/*
 * Holds the MD5 and Blowfish routines to known answers and to the limits of their input. Test data
 * is written as hex, turned into bytes, and a key is first expanded into a schedule that
 * encryption and decryption then share. The helpers size each output from its input, so whole
 * results can be compared as hex text. A return value of 0 means success, and refusals are checked
 * as any other value.
 */
#include "platform/cryptolib/CipherLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Schedule = std::vector<std::uint32_t>;

// Takes two digits at a time, so "F0E1" gives the bytes F0 and E1. An empty string gives no bytes,
// and a last digit without a partner is dropped by the i + 1 test.
Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Writes the high four bits first: 0xEF becomes digits[14] and digits[15], "EF". The letters are
// upper case because the results are compared as text with upper-case constants.
std::string toHex(const Bytes& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (std::uint8_t b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

// Expands a key that is expected to be accepted. The check is an EXPECT because a gtest ASSERT
// cannot be used in a function that returns a value, so after a failure the schedule is still
// returned. The length is narrowed to 16 bits, which limits the keys that can be passed here.
Schedule scheduleFor(const Bytes& key) {
    Schedule schedule(BlowfishKeyScheduleWords, 0);
    EXPECT_EQ(BlowfishSetupKeyFromRawKey(schedule.data(), key.data(), static_cast<std::int16_t>(key.size())), 0);
    return schedule;
}

// The result code is not looked at here. Callers pass whole blocks of 8 bytes; a shorter tail
// would show up as zeros, the value the output is filled with.
Bytes encrypt(const Bytes& input, const Schedule& schedule) {
    Bytes output(input.size(), 0);
    BlowfishEncryptText(input.data(), output.data(), static_cast<std::int32_t>(input.size()), schedule.data());
    return output;
}

Bytes decrypt(const Bytes& input, const Schedule& schedule) {
    Bytes output(input.size(), 0);
    BlowfishDecryptText(input.data(), output.data(), static_cast<std::int32_t>(input.size()), schedule.data());
    return output;
}

// An MD5 digest has 16 bytes, so the text returned has 32 digits, even for an empty message.
std::string md5Hex(const std::string& text) {
    Bytes digest(16, 0);
    EXPECT_EQ(GenerateMD5Hash(reinterpret_cast<const std::uint8_t*>(text.data()),
                              static_cast<std::int32_t>(text.size()), digest.data()),
              0);
    return toHex(digest);
}

} // namespace

// MD5 pads a message with at least 9 bytes to a multiple of 64. The texts of up to 26 characters
// fit in one block, while the 62-character one needs 71 bytes and the 80-character one 89, so both
// run through a second block.
TEST(GenerateMD5Hash, MatchesTheRfc1321TestSuite) {
    const struct {
        std::string text;
        std::string digest;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(md5Hex(c.text), c.digest) << '"' << c.text << '"';
}

TEST(GenerateMD5Hash, RefusesANegativeCount) {
    Bytes digest(16, 0);
    // One real byte stands behind the pointer, so the count is the only thing wrong with the call.
    const std::uint8_t input[1] = {0};
    EXPECT_NE(GenerateMD5Hash(input, -1, digest.data()), 0);
}

TEST(Blowfish, MatchesThePublishedVectors) {
    const struct {
        std::string key, plain, cipher;
    } cases[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
        {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
        {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
        {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210", "05044B62FA52D080"},
    };
    for (const auto& c : cases) {
        // One schedule serves both directions, so the decryption below also shows that encrypting
        // left it usable. The keys run from 1 byte ("F0") to 24 bytes.
        const Schedule schedule = scheduleFor(fromHex(c.key));
        const Bytes cipher = encrypt(fromHex(c.plain), schedule);
        EXPECT_EQ(toHex(cipher), c.cipher) << "key " << c.key;
        EXPECT_EQ(toHex(decrypt(cipher, schedule)), c.plain) << "key " << c.key;
    }
}

TEST(Blowfish, EnciphersEachBlockOnItsOwn) {
    // Two equal blocks must give the same eight bytes twice. Any chaining between blocks would
    // make the second half differ.
    const Schedule schedule = scheduleFor(fromHex("0000000000000000"));
    EXPECT_EQ(toHex(encrypt(fromHex("00000000000000000000000000000000"), schedule)),
              "4EF997456198DD784EF997456198DD78");
}

// Enciphers one block by the published algorithm straight from the caller's array, so the test
// holds the library to the schedule layout: 18 subkeys, then the four substitution boxes.
TEST(Blowfish, ScheduleHoldsTheSubkeysThenTheFourBoxes) {
    const Schedule schedule = scheduleFor(fromHex("0123456789ABCDEF"));
    const std::uint32_t* p = schedule.data();
    const std::uint32_t* s = schedule.data() + 18;
    // The four bytes of x, highest first, each pick a word from their own box of 256. For
    // 0x11111111 each byte is 17, so the words are s[17], s[273], s[529] and s[785]. The sums must
    // wrap at 32 bits, which unsigned arithmetic gives.
    auto f = [s](std::uint32_t x) {
        return ((s[x >> 24] + s[256 + ((x >> 16) & 255)]) ^ s[512 + ((x >> 8) & 255)]) + s[768 + (x & 255)];
    };
    std::uint32_t left = 0x11111111, right = 0x11111111;
    for (int round = 0; round < 16; ++round) {
        left ^= p[round];
        right ^= f(left);
        std::swap(left, right);
    }
    // The loop also swaps after its sixteenth round, so that swap is undone before the last two
    // subkeys are applied.
    std::swap(left, right);
    right ^= p[16];
    left ^= p[17];
    const Bytes cipher = encrypt(fromHex("1111111111111111"), schedule);
    // The halves are stored with the highest byte first. The first byte is widened to unsigned
    // before the shift by 24, since as an int a value from 0x80 up would reach the sign bit.
    const std::uint32_t expectedLeft = std::uint32_t(cipher[0]) << 24 | cipher[1] << 16 | cipher[2] << 8 | cipher[3];
    const std::uint32_t expectedRight = std::uint32_t(cipher[4]) << 24 | cipher[5] << 16 | cipher[6] << 8 | cipher[7];
    EXPECT_EQ(left, expectedLeft);
    EXPECT_EQ(right, expectedRight);
}

TEST(Blowfish, RefusesKeysOutsideOneToFiftySixBytesAndKeepsTheSchedule) {
    const Bytes key(57, 0x5A);
    for (std::int16_t count : {0, 57, -1}) {
        // The schedule is filled with 7 so that a refused call that wrote anything would be seen
        // in the comparison.
        Schedule schedule(BlowfishKeyScheduleWords, 7);
        EXPECT_NE(BlowfishSetupKeyFromRawKey(schedule.data(), key.data(), count), 0) << count;
        EXPECT_EQ(schedule, Schedule(BlowfishKeyScheduleWords, 7)) << count;
    }
    // 56 bytes is the longest key accepted, so the same buffer must now pass with its last byte
    // left out.
    Schedule schedule(BlowfishKeyScheduleWords, 0);
    EXPECT_EQ(BlowfishSetupKeyFromRawKey(schedule.data(), key.data(), 56), 0);
}

TEST(Blowfish, LongestKeyCountsEveryByte) {
    Bytes key(56, 0x5A);
    const Schedule before = scheduleFor(key);
    // Index 55 is the last byte of the longest key. Changing only its lowest bit must still change
    // the schedule.
    key[55] = 0x5B;
    EXPECT_NE(scheduleFor(key), before);
}

TEST(Blowfish, PartialBlockIsNeitherReadNorWritten) {
    const Schedule schedule = scheduleFor(fromHex("0000000000000000"));
    const Bytes input(11, 0);
    // Eleven bytes are one block and three left over. The 0xEE filler shows that the three are not
    // written, while the non-zero result reports them even though the whole block was processed.
    Bytes output(11, 0xEE);
    EXPECT_NE(BlowfishEncryptText(input.data(), output.data(), 11, schedule.data()), 0);
    EXPECT_EQ(toHex(output), "4EF997456198DD78EEEEEE");
    Bytes plain(11, 0xEE);
    EXPECT_NE(BlowfishDecryptText(output.data(), plain.data(), 11, schedule.data()), 0);
    EXPECT_EQ(toHex(plain), "0000000000000000EEEEEE");
}

TEST(Blowfish, DecryptionInvertsEncryptionOverAllByteValues) {
    const Schedule schedule = scheduleFor(fromHex("00112233445566778899AABBCCDDEEFF"));
    // 256 bytes make 32 whole blocks, so nothing is left over and the round trip must be exact.
    Bytes all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<std::uint8_t>(i);
    const Bytes cipher = encrypt(all, schedule);
    EXPECT_NE(cipher, all);
    EXPECT_EQ(decrypt(cipher, schedule), all);
}
