#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// The only stored form of the lock password:
//   "$pbkdf2-sha256$" + iterations + "$" + Base64(salt) + "$" + Base64(key)
// with PBKDF2-HMAC-SHA-256 over the password's UTF-8 bytes (as the edit box delivers them), a
// random 16-byte salt, a 32-byte key and standard Base64 with padding and no line breaks.

inline constexpr int kPasswordIterations = 600000;
// A higher count would hold a check for seconds; such a value is not taken as a record.
inline constexpr int kMaxPasswordIterations = 10000000;
inline constexpr int kPasswordSaltBytes = 16;
inline constexpr int kPasswordKeyBytes = 32;

struct PasswordRecord {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

// The record held by a stored value, parsed strictly: exactly five '$' fields, the prefix, a
// count from 1 to kMaxPasswordIterations in plain decimal, and salt and key of their exact
// lengths in canonical Base64. Anything else is no record.
std::optional<PasswordRecord> parsePasswordRecord(const QString& stored);

// PBKDF2-HMAC-SHA-256; an empty result when the derivation fails.
QByteArray pbkdf2HmacSha256(QByteArrayView password, QByteArrayView salt, int iterations,
                            int keyLength);

struct PasswordCheck {
    bool Matches = false;
    // The stored value was a password kept in the clear: store a record of it.
    bool NeedsUpgrade = false;
};

// An empty stored value never matches. A record matches when the typed text derives its key
// (compared in constant time); any other stored value is a clear password, which matches the
// typed text byte for byte and then needs an upgrade.
PasswordCheck CheckPassword(const QString& typed, const QString& stored);

// A new record with a fresh salt and kPasswordIterations. No record when the random source or
// the derivation fails; error then says why.
std::optional<QString> HashPassword(const QString& password, Error* error);
