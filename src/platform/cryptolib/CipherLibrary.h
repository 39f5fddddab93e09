#pragma once

#include <cstdint>

// The four calls of the cipher library: MD5 and Blowfish (ECB, big-endian words, as published).
// Pointers are to the first element of the caller's arrays; the counts say how many bytes.

// Words of a Blowfish key schedule: the 18 subkeys, then the four 256-word substitution boxes.
constexpr int BlowfishKeyScheduleWords = 18 + 4 * 256;

// Writes the 16-byte MD5 digest of `count` input bytes to `digest`. Returns 0 on success.
std::int32_t GenerateMD5Hash(const std::uint8_t* input, std::int32_t count, std::uint8_t* digest);

// Fills `schedule` (BlowfishKeyScheduleWords words) for a key of 1 to 56 bytes. Returns 0 on success;
// any other key length is refused with a non-zero result and leaves the schedule as it was.
std::int16_t BlowfishSetupKeyFromRawKey(std::uint32_t* schedule, const std::uint8_t* key, std::int16_t count);

// Enciphers or deciphers the whole 8-byte blocks of `count` bytes from `input` into `output`
// (same size). Bytes of a trailing partial block are neither read nor written. Returns 0 when
// `count` is a whole number of blocks, non-zero otherwise.
std::int32_t BlowfishEncryptText(const std::uint8_t* input, std::uint8_t* output, std::int32_t count,
                                 const std::uint32_t* schedule);
std::int32_t BlowfishDecryptText(const std::uint8_t* input, std::uint8_t* output, std::int32_t count,
                                 const std::uint32_t* schedule);
