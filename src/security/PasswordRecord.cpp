/*
 * Builds and checks the stored password record with OpenSSL. HashPassword draws a salt from
 * RAND_bytes, derives a key with pbkdf2HmacSha256 and formats the '$'-separated record.
 * CheckPassword parses a stored value with parsePasswordRecord and re-derives the key from the
 * typed text using the record's own salt and iteration count. A stored value that does not parse
 * is treated as a password kept in the clear and compared directly. The unnamed-namespace helpers
 * hold the strict parse and turn OpenSSL failures into empty results or messages.
 */
#include "PasswordRecord.h"

#include <QList>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

const QByteArray kPrefix = QByteArrayLiteral("pbkdf2-sha256");

// Decodes standard Base64 with padding and accepts only the one text that encodes the result,
// so stray characters, missing padding or loose trailing bits are refused.
std::optional<QByteArray> decodeCanonicalBase64(const QByteArray& text, qsizetype size) {
    // Characters outside the alphabet abort the decode, and the size and round-trip checks leave
    // one accepted spelling. For a 16-byte salt that is a 24-character text ending in "=="; for a
    // 32-byte key it is 44 characters ending in one "=".
    QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != size || decoded.decoded.toBase64() != text)
        return std::nullopt;
    return decoded.decoded;
}

std::optional<int> parseIterations(const QByteArray& text) {
    // Empty fields, leading zeros (including "0" itself) and more than eight digits are refused
    // before conversion, so toInt cannot overflow and each count has one spelling.
    if (text.isEmpty() || text.size() > 8 || text.front() == '0')
        return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    const int count = text.toInt();
    // Worked example: "600000" passes, while "10000001" has eight digits but exceeds
    // kMaxPasswordIterations and is refused.
    if (count > kMaxPasswordIterations)
        return std::nullopt;
    return count;
}

QString opensslMessage(const char* fallback) {
    // Takes the earliest queued error, then empties the queue so no stale error leaks into a later
    // message.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (const char* reason = code ? ERR_reason_error_string(code) : nullptr)
        return QString::fromLatin1(reason);
    return QString::fromLatin1(fallback);
}

bool equalInConstantTime(const QByteArray& a, const QByteArray& b) {
    // Different sizes return at once; equal sizes are compared with CRYPTO_memcmp, whose time does
    // not depend on where the bytes differ.
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), a.size()) == 0;
}

} // namespace

std::optional<PasswordRecord> parsePasswordRecord(const QString& stored) {
    const QByteArray text = stored.toUtf8();
    // A record starts with '$', so the first field is empty: "$pbkdf2-sha256$600000$salt$key"
    // splits into five fields.
    const QList<QByteArray> fields = text.split('$');
    if (fields.size() != 5 || !fields[0].isEmpty() || fields[1] != kPrefix)
        return std::nullopt;
    const std::optional<int> iterations = parseIterations(fields[2]);
    const std::optional<QByteArray> salt = decodeCanonicalBase64(fields[3], kPasswordSaltBytes);
    const std::optional<QByteArray> key = decodeCanonicalBase64(fields[4], kPasswordKeyBytes);
    if (!iterations || !salt || !key)
        return std::nullopt;
    return PasswordRecord{*iterations, *salt, *key};
}

QByteArray pbkdf2HmacSha256(QByteArrayView password, QByteArrayView salt, int iterations,
                            int keyLength) {
    QByteArray key(keyLength, Qt::Uninitialized);
    // The Qt sizes are narrowed to int because the OpenSSL call takes them that way.
    if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), int(salt.size()),
                          iterations, EVP_sha256(), keyLength,
                          reinterpret_cast<unsigned char*>(key.data())) != 1) {
        // The error queue is cleared, and the empty array is the failure signal that callers test.
        ERR_clear_error();
        return QByteArray();
    }
    return key;
}

PasswordCheck CheckPassword(const QString& typed, const QString& stored) {
    // An empty stored value gives the default check, with both flags false.
    if (stored.isEmpty())
        return {};
    const QByteArray typedBytes = typed.toUtf8();
    if (const std::optional<PasswordRecord> record = parsePasswordRecord(stored)) {
        const QByteArray key =
            pbkdf2HmacSha256(typedBytes, record->salt, record->iterations, kPasswordKeyBytes);
        // An empty key means the derivation failed, and it counts as no match rather than
        // comparing two empty arrays. NeedsUpgrade stays false for records.
        return {!key.isEmpty() && equalInConstantTime(key, record->key), false};
    }
    // Any value that is not a record, malformed records included, is compared as clear text. A
    // match sets NeedsUpgrade so the caller can replace it.
    const bool same = equalInConstantTime(typedBytes, stored.toUtf8());
    return {same, same};
}

std::optional<QString> HashPassword(const QString& password, Error* error) {
    QByteArray salt(kPasswordSaltBytes, Qt::Uninitialized);
    // RAND_bytes signals success only with 1; anything else leaves the salt unusable.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kPasswordSaltBytes) != 1) {
        if (error)
            *error = Error{ErrorKind::EOSError,
                           opensslMessage("The system's random source gave no salt")};
        return std::nullopt;
    }
    const QByteArray key =
        pbkdf2HmacSha256(password.toUtf8(), salt, kPasswordIterations, kPasswordKeyBytes);
    if (key.isEmpty()) {
        if (error)
            *error = Error{ErrorKind::EOSError, QStringLiteral("The password could not be hashed")};
        return std::nullopt;
    }
    // The leading '$' gives the empty first field that parsePasswordRecord requires.
    return QStringLiteral("$%1$%2$%3$%4")
        .arg(QString::fromLatin1(kPrefix), QString::number(kPasswordIterations),
             QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}
