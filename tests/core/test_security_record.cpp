// The password record: PBKDF2 against published vectors, records made by another tool, strict
// parsing, and passwords of every shape.
#include "TestSupport.h"
#include "security/PasswordRecord.h"

#include <QTest>

namespace {

// Records made once with Python: hashlib.pbkdf2_hmac("sha256", password_utf8, salt, n, 32)
// and base64.b64encode for salt and key.
const QString kRecordCorrectHorse = QStringLiteral(
    "$pbkdf2-sha256$600000$AAECAwQFBgcICQoLDA0ODw==$7xdxRO7JQgy8EJPSqLNEqSvFBtDU7JwCjdGfgyTYweY=");
// kRecordSecret uses the same salt and key text as kValidSalt and kValidKey, so a record() built
// with the default fields differs from this working record only in the count and in whatever the
// row changes.
const QString kRecordSecret = QStringLiteral(
    "$pbkdf2-sha256$100000$U2FsdFNhbHRTYWx0U2FsdA==$ost2kZJZiHUpFO8SsATQjzVyJuoH6CySnLSvquwChF8=");
const QString kRecordUnicode = QStringLiteral(
    "$pbkdf2-sha256$1000$//////////8AAAAAAAAAAA==$wQDIGTDfOEDdKBSI09ObFoqBhBnLqgDBIouZYSGTlF0=");
const QString kRecordNul = QStringLiteral(
    "$pbkdf2-sha256$1$TmFDbE5hQ2xOYUNsTmFDbA==$XqjHRmCL/2XyEp/0VaS0rZVZbqNKoRuakm8GOiSoksk=");
const QString kRecordLong = QStringLiteral(
    "$pbkdf2-sha256$1000$MDEyMzQ1Njc4OWFiY2RlZg==$3YPfbOpzAGn71rMLM5+N/GqzTL5NIKjyniBqjo/7Lz8=");
const QString kRecordEmpty = QStringLiteral(
    "$pbkdf2-sha256$1000$ZmVkY2JhOTg3NjU0MzIxMA==$QJ1HVYwRcifDPGS7fdOgBC5emSNUfF3F6XIykZwGPH8=");

// The "a umlaut" here is the single composed code point. Row "non-ASCII decomposed" swaps in "a"
// plus a combining mark and must fail, so the password is hashed as given, with no Unicode
// normalisation first.
const QString kUnicodePassword =
    QStringLiteral("P\u00e4ssw\u00f6rd \u2713 \u30d1\u30b9\u30ef\u30fc\u30c9");
// QChar(0) goes into the QString itself. Code that passed the text on as a C string would stop at
// "nul", and the "cut at the NUL" rows fail if that happens.
const QString kNulPassword = QStringLiteral("nul") + QChar(0) + QStringLiteral("inside");
// Ten thousand 'x' characters. This checks that long passwords are neither cut short nor refused,
// and row "9999 characters" shows that every character counts.
const QString kLongPassword(10000, QLatin1Char('x'));

const QString kValidSalt = QStringLiteral("U2FsdFNhbHRTYWx0U2FsdA==");
const QString kValidKey = QStringLiteral("ost2kZJZiHUpFO8SsATQjzVyJuoH6CySnLSvquwChF8=");

// record() builds "$pbkdf2-sha256$<count>$<salt>$<key>" with no checks of its own. For example,
// record("1") gives the valid salt and key with a count of 1, so each malformed row below changes
// just one field.
QString record(const QString& count, const QString& salt = kValidSalt,
               const QString& key = kValidKey) {
    return QStringLiteral("$pbkdf2-sha256$") + count + QLatin1Char('$') + salt + QLatin1Char('$') +
           key;
}

} // namespace

class TestSecurityRecord : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pbkdf2MatchesPublishedVectors_data();
    void pbkdf2MatchesPublishedVectors();
    void checksRecordsMadeByAnotherTool_data();
    void checksRecordsMadeByAnotherTool();
    void malformedRecordIsAClearPassword_data();
    void malformedRecordIsAClearPassword();
    void iterationLimitsOfARecord();
    void clearPasswordMatchesByteForByte_data();
    void clearPasswordMatchesByteForByte();
    void emptyStoredValueNeverMatches();
    void hashMakesAFreshRecordThatChecks_data();
    void hashMakesAFreshRecordThatChecks();
    void everyRecordHasItsOwnSalt();
    void failingRandomSourceMakesNoRecord();
};

// Each row gives the password, salt and count, plus the expected key as lower-case hex, which is
// the form QByteArray::toHex returns.
void TestSecurityRecord::pbkdf2MatchesPublishedVectors_data() {
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<QByteArray>("keyHex");
    // RFC 7914, section 11.
    QTest::newRow("rfc7914 passwd") << QByteArray("passwd") << QByteArray("salt") << 1
                                    << QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde04"
                                                  "65e68b9d57c20dacbc49ca9cccf179b645991664b39d77"
                                                  "ef317c71b845b1e30bd509112041d3a19783");
    // This row and the first one ask for 64 bytes, twice the 32-byte HMAC-SHA256 block, so the
    // second output block of PBKDF2 is checked as well.
    QTest::newRow("rfc7914 Password") << QByteArray("Password") << QByteArray("NaCl") << 80000
                                      << QByteArray("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c"
                                                    "0414aeff08876b34ab56a1d425a1225833549adb841b"
                                                    "51c9b3176a272bdebba1d078478f62b397f33c8d");
    // The RFC 6070 inputs for SHA-256, as widely published.
    QTest::newRow("password 1") << QByteArray("password") << QByteArray("salt") << 1
                                << QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc354808"
                                              "05987cb70be17b");
    QTest::newRow("password 2") << QByteArray("password") << QByteArray("salt") << 2
                                << QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6"
                                              "e2d85a95474c43");
    QTest::newRow("password 4096") << QByteArray("password") << QByteArray("salt") << 4096
                                   << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e1"
                                                 "1a4963873aa98134a");
    QTest::newRow("long inputs") << QByteArray("passwordPASSWORDpassword")
                                 << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096
                                 << QByteArray("348c89dbcbd32b2f32d814b8116e84cf2b17347ebc18001"
                                               "81c4e2a1fb8dd53e1c635518c7dac47e9");
    // The (pointer, length) constructor keeps the embedded NUL bytes: 9 for the password and 5 for
    // the salt. The expected key is 32 hex digits, so the output is 16 bytes, shorter than one
    // block.
    QTest::newRow("NUL inside") << QByteArray("pass\0word", 9) << QByteArray("sa\0lt", 5) << 4096
                                << QByteArray("89b69d0516f829893c696226650a8687");
}

void TestSecurityRecord::pbkdf2MatchesPublishedVectors() {
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(QByteArray, keyHex);
    // The requested length comes from the expected value. For example, 64 hex digits decode to 32
    // bytes, which is the size passed to pbkdf2HmacSha256.
    const QByteArray key = QByteArray::fromHex(keyHex);
    // Comparing hex strings rather than raw bytes makes a failing row print readable values.
    QCOMPARE(pbkdf2HmacSha256(password, salt, iterations, int(key.size())).toHex(), keyHex);
}

void TestSecurityRecord::checksRecordsMadeByAnotherTool_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    QTest::newRow("600000 iterations")
        << kRecordCorrectHorse << QStringLiteral("correct horse battery staple") << true;
    QTest::newRow("one letter off")
        << kRecordCorrectHorse << QStringLiteral("correct horse battery stapl") << false;
    QTest::newRow("100000 iterations") << kRecordSecret << QStringLiteral("Secret") << true;
    QTest::newRow("letter case differs") << kRecordSecret << QStringLiteral("secret") << false;
    // The record text itself, typed as a password, must not match. Because the record parses, it
    // is compared through PBKDF2 and not as clear text.
    QTest::newRow("typed the record") << kRecordSecret << kRecordSecret << false;
    QTest::newRow("non-ASCII as UTF-8") << kRecordUnicode << kUnicodePassword << true;
    QTest::newRow("non-ASCII decomposed")
        << kRecordUnicode
        << QStringLiteral("Pa\u0308ssw\u00f6rd \u2713 \u30d1\u30b9\u30ef\u30fc\u30c9") << false;
    QTest::newRow("NUL inside") << kRecordNul << kNulPassword << true;
    QTest::newRow("cut at the NUL") << kRecordNul << QStringLiteral("nul") << false;
    QTest::newRow("10000 characters") << kRecordLong << kLongPassword << true;
    QTest::newRow("9999 characters") << kRecordLong << QString(9999, QLatin1Char('x')) << false;
    // A null QString stands for the empty password. Row "blank against empty" shows that a single
    // space is a different password.
    QTest::newRow("empty password") << kRecordEmpty << QString() << true;
    QTest::newRow("blank against empty") << kRecordEmpty << QStringLiteral(" ") << false;
}

void TestSecurityRecord::checksRecordsMadeByAnotherTool() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    // The row must parse first. A record that failed to parse would be compared as clear text, and
    // then "typed the record" would match.
    QVERIFY(parsePasswordRecord(stored));
    const PasswordCheck check = CheckPassword(typed, stored);
    QCOMPARE(check.Matches, matches);
    // No parsed record asks for an upgrade, even those with counts of 100000, 1000 or 1, which are
    // below kPasswordIterations.
    QVERIFY(!check.NeedsUpgrade);
}

// Each stored value here is one step away from a valid record: a different prefix, a different
// count, a salt or key of the wrong size or alphabet, one field too many or too few, or added
// white space.
void TestSecurityRecord::malformedRecordIsAClearPassword_data() {
    QTest::addColumn<QString>("stored");
    QTest::newRow("wrong prefix") << QStringLiteral("$pbkdf2-sha512$1000$") + kValidSalt +
                                         QLatin1Char('$') + kValidKey;
    QTest::newRow("prefix case") << QStringLiteral("$PBKDF2-SHA256$1000$") + kValidSalt +
                                        QLatin1Char('$') + kValidKey;
    QTest::newRow("no leading $") << QStringLiteral("pbkdf2-sha256$1000$") + kValidSalt +
                                         QLatin1Char('$') + kValidKey;
    // Count 0 fails, while iterationLimitsOfARecord shows that 1 is accepted.
    QTest::newRow("count 0") << record(QStringLiteral("0"));
    QTest::newRow("count empty") << record(QString());
    QTest::newRow("count not a number") << record(QStringLiteral("lots"));
    QTest::newRow("count negative") << record(QStringLiteral("-1000"));
    QTest::newRow("count with sign") << record(QStringLiteral("+1000"));
    QTest::newRow("count hexadecimal") << record(QStringLiteral("0x3e8"));
    QTest::newRow("count leading zero") << record(QStringLiteral("01000"));
    QTest::newRow("count with blank") << record(QStringLiteral(" 1000"));
    // This is one more than the 10000000 that iterationLimitsOfARecord accepts as
    // kMaxPasswordIterations.
    QTest::newRow("count past limit") << record(QStringLiteral("10000001"));
    // This value is larger than any 64-bit integer. It must fail, not wrap around into the
    // accepted range.
    QTest::newRow("count overflows") << record(QStringLiteral("99999999999999999999"));
    // These two rows show that the decoded salt must have exactly the length of kValidSalt. The
    // 15-byte form also has no padding.
    QTest::newRow("salt 15 bytes")
        << record(QStringLiteral("1000"), QStringLiteral("U2FsdFNhbHRTYWx0U2Fs"));
    QTest::newRow("salt 17 bytes")
        << record(QStringLiteral("1000"), QStringLiteral("U2FsdFNhbHRTYWx0U2FsdEE="));
    QTest::newRow("salt empty") << record(QStringLiteral("1000"), QString());
    QTest::newRow("salt not Base64")
        << record(QStringLiteral("1000"), QStringLiteral("U2FsdFNhbHRTYWx0U2Fsd*=="));
    QTest::newRow("salt URL-safe alphabet")
        << record(QStringLiteral("1000"), QStringLiteral("__________8AAAAAAAAAAA=="));
    QTest::newRow("salt without padding")
        << record(QStringLiteral("1000"), QStringLiteral("U2FsdFNhbHRTYWx0U2FsdA"));
    // Only the last character differs from kValidSalt, and only in bits past the end of the data.
    // A decoder that ignores those bits would accept it, so this row requires the single canonical
    // Base64 form.
    QTest::newRow("salt loose trailing bits")
        << record(QStringLiteral("1000"), QStringLiteral("U2FsdFNhbHRTYWx0U2FsdB=="));
    // A line break inside the Base64 field must fail rather than be skipped over.
    QTest::newRow("salt line break")
        << record(QStringLiteral("1000"), QStringLiteral("U2FsdFNhbHRT\nYWx0U2FsdA=="));
    // These two rows fix the key length at kPasswordKeyBytes, one byte shorter and one byte longer
    // being refused.
    QTest::newRow("key 31 bytes") << record(
        QStringLiteral("1000"), kValidSalt,
        QStringLiteral("ost2kZJZiHUpFO8SsATQjzVyJuoH6CySnLSvquwChA=="));
    QTest::newRow("key 33 bytes") << record(
        QStringLiteral("1000"), kValidSalt,
        QStringLiteral("ost2kZJZiHUpFO8SsATQjzVyJuoH6CySnLSvquwChF8A"));
    QTest::newRow("key not Base64")
        << record(QStringLiteral("1000"), kValidSalt,
                  QStringLiteral("ost2kZJZiHUpFO8SsATQjzVyJuoH6CySnLSvquwC\u00e9F8="));
    // Rows from here on check that the record has exactly four '$'-separated fields after the
    // leading '$', with no white space before or after.
    QTest::newRow("extra field") << record(QStringLiteral("1000")) + QStringLiteral("$x");
    QTest::newRow("trailing $") << record(QStringLiteral("1000")) + QLatin1Char('$');
    QTest::newRow("field missing") << QStringLiteral("$pbkdf2-sha256$1000$") + kValidKey;
    QTest::newRow("trailing blank") << record(QStringLiteral("1000")) + QLatin1Char(' ');
    QTest::newRow("trailing line break") << record(QStringLiteral("1000")) + QLatin1Char('\n');
    QTest::newRow("leading blank") << QLatin1Char(' ') + record(QStringLiteral("1000"));
}

// When stored does not parse, it is treated as a clear password. Typing the stored text itself
// matches and asks for an upgrade to a record.
void TestSecurityRecord::malformedRecordIsAClearPassword() {
    QFETCH(QString, stored);
    QVERIFY(!parsePasswordRecord(stored));
    const PasswordCheck same = CheckPassword(stored, stored);
    QVERIFY(same.Matches);
    QVERIFY(same.NeedsUpgrade);
    // The comparison is exact. Text that is not the stored value, even one built from its trimmed
    // form, does not match.
    QVERIFY(!CheckPassword(stored.trimmed() + QStringLiteral("x"), stored).Matches);
    // "Secret" is the password of kRecordSecret, but as clear text the stored value here is the
    // whole string, so "Secret" fails.
    QVERIFY(!CheckPassword(QStringLiteral("Secret"), stored).Matches);
}

// Both ends of the accepted count range parse: 10000000, equal to kMaxPasswordIterations, and 1.
void TestSecurityRecord::iterationLimitsOfARecord() {
    const std::optional<PasswordRecord> highest =
        parsePasswordRecord(record(QStringLiteral("10000000")));
    QVERIFY(highest);
    QCOMPARE(highest->iterations, kMaxPasswordIterations);
    const std::optional<PasswordRecord> lowest = parsePasswordRecord(record(QStringLiteral("1")));
    QVERIFY(lowest);
    QCOMPARE(lowest->iterations, 1);
    // The fields are decoded: kValidSalt turns into these 16 bytes.
    QCOMPARE(lowest->salt, QByteArray("SaltSaltSaltSalt"));
    // The decoded key has kPasswordKeyBytes bytes, so no row that parses can carry a key of
    // another length.
    QCOMPARE(lowest->key.size(), kPasswordKeyBytes);
}

void TestSecurityRecord::clearPasswordMatchesByteForByte_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    QTest::newRow("same") << QStringLiteral("Secret") << QStringLiteral("Secret") << true;
    QTest::newRow("letter case") << QStringLiteral("Secret") << QStringLiteral("SECRET") << false;
    QTest::newRow("trailing blank typed")
        << QStringLiteral("Secret") << QStringLiteral("Secret ") << false;
    QTest::newRow("prefix only") << QStringLiteral("Secret") << QStringLiteral("Secre") << false;
    QTest::newRow("empty typed") << QStringLiteral("Secret") << QString() << false;
    QTest::newRow("non-ASCII") << kUnicodePassword << kUnicodePassword << true;
    QTest::newRow("NUL inside") << kNulPassword << kNulPassword << true;
    QTest::newRow("cut at the NUL") << kNulPassword << QStringLiteral("nul") << false;
    QTest::newRow("10000 characters") << kLongPassword << kLongPassword << true;
}

void TestSecurityRecord::clearPasswordMatchesByteForByte() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    const PasswordCheck check = CheckPassword(typed, stored);
    QCOMPARE(check.Matches, matches);
    // NeedsUpgrade follows Matches. Only a correct clear password triggers the upgrade; a wrong
    // one leaves the stored value alone.
    QCOMPARE(check.NeedsUpgrade, matches);
}

// An empty stored value rejects every input, the empty password included, so an unset password
// cannot be satisfied by empty text.
void TestSecurityRecord::emptyStoredValueNeverMatches() {
    for (const QString& typed : {QString(), QStringLiteral("x"), kNulPassword}) {
        const PasswordCheck check = CheckPassword(typed, QString());
        QVERIFY(!check.Matches);
        QVERIFY(!check.NeedsUpgrade);
    }
}

void TestSecurityRecord::hashMakesAFreshRecordThatChecks_data() {
    QTest::addColumn<QString>("password");
    QTest::newRow("plain") << QStringLiteral("correct horse");
    QTest::newRow("empty") << QString();
    QTest::newRow("10000 characters") << kLongPassword;
    QTest::newRow("non-ASCII") << kUnicodePassword;
    QTest::newRow("NUL inside") << kNulPassword;
}

void TestSecurityRecord::hashMakesAFreshRecordThatChecks() {
    QFETCH(QString, password);
    Error error;
    const std::optional<QString> made = HashPassword(password, &error);
    QVERIFY(made);
    // A new record always uses the count 600000, which the next check ties to kPasswordIterations.
    QVERIFY(made->startsWith(QStringLiteral("$pbkdf2-sha256$600000$")));
    // The record must be a single line of text.
    QVERIFY(!made->contains(QLatin1Char('\n')));
    const std::optional<PasswordRecord> parsed = parsePasswordRecord(*made);
    QVERIFY(parsed);
    QCOMPARE(parsed->iterations, kPasswordIterations);
    // The key is the one any PBKDF2 derives from the record's own salt and count.
    QCOMPARE(parsed->key, pbkdf2HmacSha256(password.toUtf8(), parsed->salt, kPasswordIterations,
                                           kPasswordKeyBytes));
    // A fresh record already has the current count, so checking it asks for no upgrade.
    const PasswordCheck check = CheckPassword(password, *made);
    QVERIFY(check.Matches);
    QVERIFY(!check.NeedsUpgrade);
}

// Two hashes of the same password get different salts, and so different keys. A fixed salt would
// make the records equal.
void TestSecurityRecord::everyRecordHasItsOwnSalt() {
    Error error;
    const std::optional<QString> first = HashPassword(QStringLiteral("same"), &error);
    const std::optional<QString> second = HashPassword(QStringLiteral("same"), &error);
    QVERIFY(first && second);
    QVERIFY(parsePasswordRecord(*first)->salt != parsePasswordRecord(*second)->salt);
    QVERIFY(parsePasswordRecord(*first)->key != parsePasswordRecord(*second)->key);
}

void TestSecurityRecord::failingRandomSourceMakesNoRecord() {
    std::optional<QString> made;
    // The error starts out as a different kind, so the check below proves that HashPassword wrote
    // EOSError itself.
    Error error{ErrorKind::EInOutError, QString()};
    {
        // FailingRandomSource makes random bytes fail only while it exists. The inner scope ends
        // it before the final call.
        FailingRandomSource failing;
        made = HashPassword(QStringLiteral("Secret"), &error);
    }
    QVERIFY(!made);
    QCOMPARE(error.kind, ErrorKind::EOSError);
    QVERIFY(!error.message.isEmpty());
    // Once the failing source is gone, hashing works again, so the failure left no state behind.
    QVERIFY(HashPassword(QStringLiteral("Secret"), &error));
}

QTEST_GUILESS_MAIN(TestSecurityRecord)
#include "test_security_record.moc"
