// Setting and changing the password without the security page's widgets, and storing the
// open-after-failed-attempts choice.
#include "TestSupport.h"
#include "security/FailedAttempts.h"
#include "security/PasswordChange.h"
#include "security/PasswordRecord.h"
#include "settings/Registry.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Made once with Python's hashlib.pbkdf2_hmac and base64.b64encode.
const QString kRecordSecret = QStringLiteral(
    "$pbkdf2-sha256$100000$U2FsdFNhbHRTYWx0U2FsdA==$ost2kZJZiHUpFO8SsATQjzVyJuoH6CySnLSvquwChF8=");
// Marks a row whose value is never written, so store skips it and the key stays absent.
const QString kUnset = QStringLiteral("(unset)");

// Adds a registry, a password change job on it and a spy on its finished signal to the context,
// options and notifier that CoreFixture provides.
struct ChangeFixture : CoreFixture {
    explicit ChangeFixture(const QString& registryDir = QString())
        : registry(ctx, registryDir.isEmpty() ? app.platform.registryDir : registryDir) {
        options.WriteOption(Option::ShowHelp, QStringLiteral("false"));
    }

    // Declared before change, which takes it, and change before the spy that watches it; member
    // order sets construction order.
    Registry registry;
    PasswordChange change{ctx, registry};
    QSignalSpy finished{&change, &PasswordChange::finished};

    // kUnset writes nothing, so an empty string and a missing key are tested apart.
    void store(const QString& name, const QString& value) {
        if (value != kUnset)
            registry.WriteRegistry(kProgramKey, name, value);
    }
    QString stored() { return registry.ReadRegistry(QStringLiteral("Password")); }
    // Joins every status text with '|', so matching a single expected text also shows that exactly
    // one status was sent.
    QString statusTexts() const {
        QStringList texts;
        for (const RecordingNotifier::Status& s : notifier.statuses)
            texts.append(s.text);
        return texts.join(QLatin1Char('|'));
    }
    // Waits for the job just started; its "stored" flag.
    bool waitForResult() {
        // qWaitFor keeps the event loop running for up to 30 seconds; qFatal stops the whole run,
        // since the checks that follow would be meaningless.
        if (!QTest::qWaitFor([&] { return finished.count() > 0; }, 30000))
            qFatal("no result");
        // takeFirst removes the signal, so a later count of zero shows that no second result came.
        return finished.takeFirst().at(0).toBool();
    }
};

} // namespace

class TestSecurityChange : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void confirmationOnlyWhenProtectionIsOff_data();
    void confirmationOnlyWhenProtectionIsOff();
    void emptyNewPasswordDoesNothing();
    void confirmedPasswordIsStoredWithoutTheOldOne();
    void changeWithTheOldPasswordTest_data();
    void changeWithTheOldPasswordTest();
    void unwritableStoreReportsOnlyItsFailure_data();
    void unwritableStoreReportsOnlyItsFailure();
    void failingRandomSourceStoresNothing();
    void secondRequestWhileOneRunsIsRefused();
    void openChoiceIsStoredAndReadBack();
};

// Only the exact lower-case "false" asks for confirmation; a capitalised, empty or never written
// value does not.
void TestSecurityChange::confirmationOnlyWhenProtectionIsOff_data() {
    QTest::addColumn<QString>("security");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("false") << "false" << true;
    QTest::newRow("true") << "true" << false;
    QTest::newRow("never written") << kUnset << false;
    QTest::newRow("False") << "False" << false;
    QTest::newRow("empty") << "" << false;
}

void TestSecurityChange::confirmationOnlyWhenProtectionIsOff() {
    QFETCH(QString, security);
    QFETCH(bool, confirm);
    ChangeFixture f;
    f.store(QStringLiteral("Security"), security);
    QCOMPARE(f.change.needsConfirmation(), confirm);
    // passwordStored follows the registry: false before a record is written, true right after.
    QVERIFY(!f.change.passwordStored());
    f.store(QStringLiteral("Password"), kRecordSecret);
    QVERIFY(f.change.passwordStored());
}

void TestSecurityChange::emptyNewPasswordDoesNothing() {
    ChangeFixture f;
    f.store(QStringLiteral("Password"), kRecordSecret);
    // Both calls refuse an empty new password by returning false and start no job.
    QVERIFY(!f.change.change(QStringLiteral("Secret"), QString()));
    QVERIFY(!f.change.setConfirmed(QString()));
    // The short wait lets any queued job finish, so a count of zero shows none was started.
    QTest::qWait(20);
    QCOMPARE(f.finished.count(), 0);
    QCOMPARE(f.stored(), kRecordSecret);
    QVERIFY(f.notifier.statuses.isEmpty());
}

void TestSecurityChange::confirmedPasswordIsStoredWithoutTheOldOne() {
    ChangeFixture f;
    f.store(QStringLiteral("Security"), QStringLiteral("false"));
    f.store(QStringLiteral("Password"), kRecordSecret);
    QVERIFY(f.change.setConfirmed(QStringLiteral("new one")));
    QVERIFY(f.waitForResult());
    // The stored value must parse as a hashed record, not the clear password.
    QVERIFY(parsePasswordRecord(f.stored()));
    QVERIFY(CheckPassword(QStringLiteral("new one"), f.stored()).Matches);
    QCOMPARE(f.statusTexts(), f.translator.LoadTranslation(QStringLiteral("HostsProtected")));
    QCOMPARE(f.notifier.lastStatus().icon, int(StatusIcon::Info));
    // Each outcome in these tests is reported at priority 3.
    QCOMPARE(f.notifier.lastStatus().priority, 3);
    // Confirming sets the password only; Security keeps its "false".
    QCOMPARE(f.registry.ReadRegistry(QStringLiteral("Security")), QStringLiteral("false"));
}

// stored is what the registry holds at the start: the hashed record, nothing, or a clear password.
void TestSecurityChange::changeWithTheOldPasswordTest_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<bool>("changed");
    QTest::newRow("right old password") << kRecordSecret << "Secret"
                                        << "Better" << true;
    QTest::newRow("wrong old password") << kRecordSecret << "secret"
                                        << "Better" << false;
    QTest::newRow("old password left empty") << kRecordSecret << ""
                                             << "Better" << false;
    QTest::newRow("new equals old") << kRecordSecret << "Secret"
                                    << "Secret" << false;
    // With nothing stored, only an empty old password is accepted, and the new one becomes the
    // first.
    QTest::newRow("nothing stored, old empty") << ""
                                               << ""
                                               << "First" << true;
    QTest::newRow("nothing stored, old typed") << ""
                                               << "x"
                                               << "First" << false;
    // A clear password left in the store is still checked against the old one and replaced by a
    // record.
    QTest::newRow("clear password replaced") << "Secret"
                                             << "Secret"
                                             << "Better" << true;
    QTest::newRow("clear password, new equals old") << "Secret"
                                                    << "Secret"
                                                    << "Secret" << false;
    // The new password holds a non-ASCII letter and a NUL in the middle, which must survive
    // hashing and checking.
    QTest::newRow("non-ASCII and NUL")
        << kRecordSecret << "Secret" << QStringLiteral("\u00fc") + QChar(0) + QStringLiteral("z")
        << true;
}

void TestSecurityChange::changeWithTheOldPasswordTest() {
    QFETCH(QString, stored);
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(bool, changed);
    ChangeFixture f;
    f.store(QStringLiteral("Security"), QStringLiteral("true"));
    f.store(QStringLiteral("Password"), stored);
    // change returns true whenever the job starts; the outcome arrives through finished.
    QVERIFY(f.change.change(oldPassword, newPassword));
    QCOMPARE(f.waitForResult(), changed);
    if (changed) {
        QVERIFY(parsePasswordRecord(f.stored()));
        QVERIFY(CheckPassword(newPassword, f.stored()).Matches);
        QCOMPARE(f.statusTexts(), f.translator.LoadTranslation(QStringLiteral("PasswordChanged")));
        QCOMPARE(f.notifier.lastStatus().icon, int(StatusIcon::Info));
    } else {
        // A refused change leaves the stored value exactly as it was, whether clear or hashed.
        QCOMPARE(f.stored(), stored);
        QCOMPARE(f.statusTexts(),
                 f.translator.LoadTranslation(QStringLiteral("PasswordIncorrect")));
        QCOMPARE(f.notifier.lastStatus().icon, int(StatusIcon::Error));
    }
    QCOMPARE(f.notifier.lastStatus().priority, 3);
    QCOMPARE(f.registry.ReadRegistry(QStringLiteral("Security")), QStringLiteral("true"));
}

void TestSecurityChange::unwritableStoreReportsOnlyItsFailure_data() {
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("protection off, confirmed") << true;
    QTest::newRow("first password") << false;
}

void TestSecurityChange::unwritableStoreReportsOnlyItsFailure() {
    QFETCH(bool, confirmed);
    // A store folder below a plain file can never be created, not even by root.
    TempAppDir blocked;
    const QString blocker = blocked.root() + QStringLiteral("plain-file");
    writeFileBytes(blocker, "x");
    // The store folder lies below a plain file, so every write to it fails.
    ChangeFixture f(blocker + QStringLiteral("/registry"));
    QVERIFY(confirmed ? f.change.setConfirmed(QStringLiteral("New"))
                      : f.change.change(QString(), QStringLiteral("New")));
    QVERIFY(!f.waitForResult());
    // Only the store's own failures are told: never PasswordChanged or HostsProtected.
    const QStringList texts = f.statusTexts().split(QLatin1Char('|'));
    for (const QString& text : texts)
        QVERIFY2(text.contains(QLatin1String("/ERegistryException] ")), qPrintable(text));
    // The last status comes from P_WriteOutsideRegistry.
    QVERIFY(texts.last().startsWith(QLatin1String("[P_WriteOutsideRegistry/ERegistryException] ")));
}

void TestSecurityChange::failingRandomSourceStoresNothing() {
    ChangeFixture f;
    f.store(QStringLiteral("Password"), kRecordSecret);
    {
        // The job is started and awaited while failing exists; its scope ends before the checks
        // below.
        FailingRandomSource failing;
        QVERIFY(f.change.change(QStringLiteral("Secret"), QStringLiteral("Better")));
        QVERIFY(!f.waitForResult());
    }
    QCOMPARE(f.stored(), kRecordSecret);
    // Exactly one status is sent, tagged with the hashing step and an OS error, and the old record
    // stays.
    QCOMPARE(f.notifier.statuses.size(), 1);
    QVERIFY2(f.notifier.lastStatus().text.startsWith(QStringLiteral("[P_HashPassword/EOSError] ")),
             qPrintable(f.notifier.lastStatus().text));
}

void TestSecurityChange::secondRequestWhileOneRunsIsRefused() {
    ChangeFixture f;
    f.store(QStringLiteral("Password"), kRecordSecret);
    QVERIFY(f.change.change(QStringLiteral("Secret"), QStringLiteral("Better")));
    QVERIFY(f.change.isRunning());
    // While the first job runs, both kinds of request are refused.
    QVERIFY(!f.change.change(QStringLiteral("Secret"), QStringLiteral("Other")));
    QVERIFY(!f.change.setConfirmed(QStringLiteral("Other")));
    QVERIFY(f.waitForResult());
    // After the first result, waiting longer shows that no second job ran.
    QTest::qWait(50);
    QCOMPARE(f.finished.count(), 0);
    // The first request's password is the one stored.
    QVERIFY(CheckPassword(QStringLiteral("Better"), f.stored()).Matches);
}

void TestSecurityChange::openChoiceIsStoredAndReadBack() {
    ChangeFixture f;
    // Both numeric choices are stored as the string "1", and the file path is stored verbatim,
    // spaces included.
    storeOpenChoice(f.ctx, 1, 1, QStringLiteral("/opt/alarm/run me"),
                    {QStringLiteral("Open"), QStringLiteral("executable"), QStringLiteral("after"),
                     QStringLiteral("2"), QStringLiteral("failed attempts")});
    QCOMPARE(f.options.ReadOption(Option::OpenOnFailedAttemptsType), QStringLiteral("1"));
    QCOMPARE(f.options.ReadOption(Option::OpenOnFailedAttemptsTime), QStringLiteral("1"));
    QCOMPARE(f.options.ReadOption(Option::OpenOnFailedAttemptsFile),
             QStringLiteral("/opt/alarm/run me"));
    // The status text is the translated AdvancedSettingSet followed by ": " and the given words
    // joined with spaces.
    QCOMPARE(f.statusTexts(), f.translator.LoadTranslation(QStringLiteral("AdvancedSettingSet")) +
                                  QStringLiteral(": Open executable after 2 failed attempts"));
    QCOMPARE(f.notifier.lastStatus().icon, int(StatusIcon::Info));
}

QTEST_GUILESS_MAIN(TestSecurityChange)
#include "test_security_change.moc"
