#pragma once

#include "platform/cryptolib/CipherLibrary.h"

#include <QByteArray>
#include <QString>
#include <array>

// Encryption method codes.
constexpr qint16 ENC_NONE = 0;
constexpr qint16 ENC_BLOWFISH = 1;
constexpr qint16 ENC_BLOWFISH_HEX = 16;

// One-way hash types (all MD5; they differ in the input and output forms).
constexpr qint16 OWH_NONE = 0;
constexpr qint16 OWH_MD5_RAW = 2;
constexpr qint16 OWH_MD5_HEX = 16;
constexpr qint16 OWH_MD5_PRINTABLE = 32;

// The one active Blowfish key; zero until a key is set.
extern std::array<quint32, BlowfishKeyScheduleWords> gBlowfishKeySchedule;

// Dispatchers by method code or hash type.
QString EncryptString(const QString& text, qint16 method);
QString DecryptString(const QString& text, qint16 method);
void SetEncryptionKey(qint16 method, const QString& rawKey);
void ClearEncryptionKey(qint16 method);
QString OneWayHash(const QString& text, qint16 hashType);

// Makes a hash usable as a database password.
QString Sanitize(const QString& text);

// Key handling. The set-up routines return 1 for an empty key, else 0.
qint16 SetupBlowfishKey(const QString& rawKey);
qint16 SetupBlowfishKeyFromHex(const QString& rawKey);
void ClearBlowfishKey();

// Cipher and digest wrappers under gBlowfishKeySchedule.
QString BlowfishEncryptString(const QString& text);
QString BlowfishEncryptHex(const QString& hexText);
QString BlowfishDecryptString(const QString& text);
QString MD5Hash(const QString& text, qint16 hashType);

// Text to bytes: plain text as UTF-8; hexadecimal digit pairs as their values.
QByteArray StringToBytes(const QString& s);
QByteArray HexToBytes(const QString& s);
QByteArray StringToPaddedBytes(const QString& s, qsizetype pad);
QByteArray HexToPaddedBytes(const QString& s, qsizetype pad);
