// The unlock attempt without the lock panel: the check against the stored password, the
// upgrade of a clear password, and the log, counter, sound and open action of failed attempts.
#include "TestSupport.h"
#include "security/FailedAttempts.h"
#include "security/PasswordRecord.h"
#include "security/UnlockAttempt.h"
#include "settings/KeyedLine.h"
#include "settings/Registry.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <sys/mount.h>

namespace {

// Made once with Python's hashlib.pbkdf2_hmac and base64.b64encode.
const QString kRecordSecret = QStringLiteral(
    "$pbkdf2-sha256$100000$U2FsdFNhbHRTYWx0U2FsdA==$ost2kZJZiHUpFO8SsATQjzVyJuoH6CySnLSvquwChF8=");

// Members are built in declaration order: registry before attempt, which is given it, and the
// spies after the attempt they watch.
struct LockFixture : CoreFixture {
    Registry registry{ctx, app.platform.registryDir};
    UnlockAttempt attempt{ctx, registry};
    QSignalSpy unlocked{&attempt, &UnlockAttempt::unlocked};
    QSignalSpy wrong{&attempt, &UnlockAttempt::wrongPassword};

    LockFixture() { options.WriteOption(Option::ShowHelp, QStringLiteral("false")); }

    // The failed-attempt log is the file sec.dat in the application's bin folder.
    QString log() const { return app.bin(QStringLiteral("sec.dat")); }
    // The password, clear or as a record, is stored as the "Password" value under kProgramKey.
    void storePassword(const QString& value) {
        registry.WriteRegistry(kProgramKey, QStringLiteral("Password"), value);
    }
    QString storedPassword() { return registry.ReadRegistry(QStringLiteral("Password")); }
    void logFailures(bool on) {
        options.WriteOption(Option::SaveFailedAttempts,
                            on ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // Arms the action taken on failed attempts, setting the switch, type, time and target options.
    // openActionAcrossAttempts later overwrites the switch to try other spellings.
    void armOpenAction(const QString& type, const QString& time, const QString& target) {
        options.WriteOption(Option::OpenOnFailedAttempts, QStringLiteral("true"));
        options.WriteOption(Option::OpenOnFailedAttemptsType, type);
        options.WriteOption(Option::OpenOnFailedAttemptsTime, time);
        options.WriteOption(Option::OpenOnFailedAttemptsFile, target);
    }
    // Links and started programs are joined, so a single count covers every kind of open action.
    QStringList opened() const { return app.platform.openedLinks + app.platform.startedPrograms; }

    // Runs one attempt to its end: "unlocked", "wrong" or "wrong, logged".
    QString run(const QString& typed) {
        // Baseline counts from earlier attempts in the same fixture, so only a signal from this
        // attempt counts as its answer.
        const qsizetype unlocks = unlocked.count();
        const qsizetype wrongs = wrong.count();
        // start() returns false when it refuses the text; then no signal is expected.
        if (!attempt.start(typed))
            return QStringLiteral("refused");
        // The attempt ends asynchronously, so the event loop is run until one of the signals
        // arrives. The 30 second limit leaves room for 600000 PBKDF2 iterations.
        if (!QTest::qWaitFor([&] { return unlocked.count() + wrong.count() > unlocks + wrongs; },
                             30000))
            return QStringLiteral("no answer");
        if (unlocked.count() > unlocks)
            return QStringLiteral("unlocked");
        // The first argument of wrongPassword tells whether the failure was logged.
        return wrong.last().at(0).toBool() ? QStringLiteral("wrong, logged")
                                           : QStringLiteral("wrong");
    }
};

} // namespace

class TestSecurityUnlock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyTextDoesNothing();
    void unlockThroughARecordMadeByAnotherTool();
    void clearPasswordIsUpgradedOnce();
    void nothingStoredNeverUnlocks();
    void wrongPasswordWithoutLogging();
    void loggedLineHoldsOnlyTheDateAndTime();
    void logLineFormat_data();
    void logLineFormat();
    void openActionAcrossAttempts_data();
    void openActionAcrossAttempts();
    void failCountMissingOrNotANumber_data();
    void failCountMissingOrNotANumber();
    void unwritableLogLeavesTheOtherSteps();
    void unwritableStoreStillUnlocks();
    void failingRandomSourceStillUnlocks();
    void secondAttemptWhileOneRunsIsRefused();
    void logListAndClear();
    void clearThatCannotDeleteIsReported();
};

// Empty text is refused before any check, so nothing happens even with logging and the open action
// armed: no signal, no log, no count, no sound and no open.
void TestSecurityUnlock::emptyTextDoesNothing() {
    LockFixture f;
    f.storePassword(kRecordSecret);
    f.logFailures(true);
    f.armOpenAction(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("https://x.invalid"));
    QCOMPARE(f.run(QString()), QStringLiteral("refused"));
    // Gives a queued signal time to arrive, so that a late one would still be seen.
    QTest::qWait(20);
    QCOMPARE(f.unlocked.count() + f.wrong.count(), 0);
    QVERIFY(!QFile::exists(f.log()));
    QCOMPARE(f.options.ReadOption(Option::FailCount), QStringLiteral("0"));
    QVERIFY(f.app.platform.playedSounds.isEmpty());
    QVERIFY(f.opened().isEmpty());
}

// A parsed record needs no upgrade, so a correct unlock leaves it unchanged, does not touch the
// counter and reports nothing.
void TestSecurityUnlock::unlockThroughARecordMadeByAnotherTool() {
    LockFixture f;
    f.storePassword(kRecordSecret);
    f.logFailures(true);
    QCOMPARE(f.run(QStringLiteral("Secret")), QStringLiteral("unlocked"));
    QCOMPARE(f.storedPassword(), kRecordSecret);
    QCOMPARE(f.options.ReadOption(Option::FailCount), QStringLiteral("0"));
    QVERIFY(!QFile::exists(f.log()));
    QVERIFY(f.notifier.statuses.isEmpty());
}

// A wrong guess leaves the clear password in place. The first correct unlock replaces it with a
// record at kPasswordIterations.
void TestSecurityUnlock::clearPasswordIsUpgradedOnce() {
    LockFixture f;
    f.storePassword(QStringLiteral("Secret"));
    QCOMPARE(f.run(QStringLiteral("secret")), QStringLiteral("wrong"));
    QCOMPARE(f.storedPassword(), QStringLiteral("Secret"));

    QCOMPARE(f.run(QStringLiteral("Secret")), QStringLiteral("unlocked"));
    const QString record = f.storedPassword();
    const std::optional<PasswordRecord> parsed = parsePasswordRecord(record);
    QVERIFY(parsed);
    QCOMPARE(parsed->iterations, kPasswordIterations);
    // The new record must not carry the clear password inside it.
    QVERIFY(!record.contains(QStringLiteral("Secret")));

    // The next unlock goes through the record and leaves it as it is.
    QCOMPARE(f.run(QStringLiteral("Secret")), QStringLiteral("unlocked"));
    QCOMPARE(f.storedPassword(), record);
    QCOMPARE(f.run(QStringLiteral("secret")), QStringLiteral("wrong"));
    QVERIFY(f.notifier.statuses.isEmpty());
}

// With nothing stored, every attempt is wrong and nothing is written to the store.
void TestSecurityUnlock::nothingStoredNeverUnlocks() {
    LockFixture f;
    QCOMPARE(f.run(QStringLiteral("anything")), QStringLiteral("wrong"));
    QCOMPARE(f.storedPassword(), QString());
}

// With logging off, a failure changes nothing: no log file, no count, no sound, and the armed open
// action does not fire either.
void TestSecurityUnlock::wrongPasswordWithoutLogging() {
    LockFixture f;
    f.storePassword(kRecordSecret);
    f.logFailures(false);
    f.armOpenAction(QStringLiteral("2"), QStringLiteral("0"), f.app.root());
    QCOMPARE(f.run(QStringLiteral("guess")), QStringLiteral("wrong"));
    QVERIFY(!QFile::exists(f.log()));
    QCOMPARE(f.options.ReadOption(Option::FailCount), QStringLiteral("0"));
    QVERIFY(f.app.platform.playedSounds.isEmpty());
    QVERIFY(f.opened().isEmpty());
}

void TestSecurityUnlock::loggedLineHoldsOnlyTheDateAndTime() {
    LockFixture f;
    f.storePassword(kRecordSecret);
    f.logFailures(true);
    // The brackets in the typed text would mimic a log line; the check at the end of each pass
    // shows that the typed text is never written.
    const QString typed = QStringLiteral("hunter2 [secret]");
    for (int i = 1; i <= 2; ++i) {
        // A second boundary can fall during the attempt, so the line must equal the format of
        // either the moment before or the moment after.
        const QDateTime before = QDateTime::currentDateTime();
        QCOMPARE(f.run(typed), QStringLiteral("wrong, logged"));
        const QDateTime after = QDateTime::currentDateTime();
        const QList<QByteArray> lines = readFileBytes(f.log()).split('\n');
        QCOMPARE(lines.size(), i + 1); // every line ends with a line break
        QString line = QString::fromUtf8(lines[i - 1]);
        // Lines may end in CRLF; logListAndClear reads such a file as well.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        QVERIFY2(line == failedAttemptLine(before, QLocale::system()) ||
                     line == failedAttemptLine(after, QLocale::system()),
                 qPrintable(line));
        QVERIFY(!readFileBytes(f.log()).contains("hunter2"));
        QCOMPARE(f.options.ReadOption(Option::FailCount), QString::number(i));
        // Each logged failure plays one sound, so after pass i there are i sounds.
        QCOMPARE(f.app.platform.playedSounds.size(), i);
    }
    QCOMPARE(f.app.platform.playedSounds.last(), f.app.bin(QStringLiteral("res/status_error.wav")));
}

// Lines use the locale's short date format in brackets. The time is left out only when it is
// exactly midnight.
void TestSecurityUnlock::logLineFormat_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("line");
    const QLocale gb(QLocale::English, QLocale::UnitedKingdom);
    const QDate day(2024, 3, 5);
    QTest::newRow("afternoon") << gb << QDateTime(day, QTime(14, 7, 9)) << "[05/03/2024 14:07:09]";
    QTest::newRow("exactly midnight") << gb << QDateTime(day, QTime(0, 0)) << "[05/03/2024]";
    // One millisecond past midnight is not midnight, so the time appears even though it prints as
    // 00:00:00.
    QTest::newRow("just past midnight")
        << gb << QDateTime(day, QTime(0, 0, 0, 1)) << "[05/03/2024 00:00:00]";
    // The German short format gives dots and a two-digit year.
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                            << QDateTime(day, QTime(9, 30, 0)) << "[05.03.24 09:30:00]";
    QTest::newRow("C") << QLocale::c() << QDateTime(day, QTime(23, 59, 59))
                       << "[5 Mar 2024 23:59:59]";
}

void TestSecurityUnlock::logLineFormat() {
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, when);
    QFETCH(QString, line);
    QCOMPARE(failedAttemptLine(when, locale), line);
}

void TestSecurityUnlock::openActionAcrossAttempts_data() {
    // steps: 'w' a failed attempt, 'c' Clear. opens: per step, 'o' opened, '.' nothing.
    QTest::addColumn<QString>("armed");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<bool>("asProgram");
    const QString link = QStringLiteral("https://example.invalid/alarm");
    const QString folder = QStringLiteral("/srv/evidence");
    const QString program = QStringLiteral("/usr/local/bin/alarm");
    // Type "2" opens a folder. With time "0" the action fires on every failure.
    QTest::newRow("every attempt, folder") << "true"
                                           << "2"
                                           << "0" << folder << "www"
                                           << "ooo" << false;
    // Time "1" fires once when the count reaches 2. Trace: counts 1, 2, 3, 4 give ". o . .". Clear
    // resets the count, and the next 1, 2 give ". o".
    QTest::newRow("after 2, again after Clear") << "true"
                                                << "0"
                                                << "1" << link << "wwwwcww"
                                                << ".o..c.o" << false;
    // Time "2" fires once, at count 3, and fires again at count 3 after Clear.
    QTest::newRow("after 3, again after Clear") << "true"
                                                << "0"
                                                << "2" << link << "wwwwcwww"
                                                << "..o.c..o" << false;
    // Type "1" starts the target as a program instead of opening it as a link.
    QTest::newRow("executable, every attempt") << "true"
                                               << "1"
                                               << "0" << program << "ww"
                                               << "oo" << true;
    QTest::newRow("not armed") << "false"
                               << "0"
                               << "0" << link << "ww"
                               << ".." << false;
    // Only the exact lower-case "true" arms the action.
    QTest::newRow("armed spelt True") << "True"
                                      << "0"
                                      << "0" << link << "ww"
                                      << ".." << false;
    // Types "3" and "link" are not among those that open anything.
    QTest::newRow("type 3") << "true"
                            << "3"
                            << "0" << link << "ww"
                            << ".." << false;
    QTest::newRow("type not a number") << "true"
                                       << "link"
                                       << "0" << link << "ww"
                                       << ".." << false;
    QTest::newRow("time not a number") << "true"
                                       << "0"
                                       << "once" << link << "www"
                                       << "..." << false;
    // A leading blank in the time option disables the action, just as text that is not a number
    // does.
    QTest::newRow("time with a blank") << "true"
                                       << "0"
                                       << " 1" << link << "www"
                                       << "..." << false;
    // With no target, nothing is opened, even though the failures are still logged and counted.
    QTest::newRow("no target") << "true"
                               << "0"
                               << "0" << QString() << "ww"
                               << ".." << false;
}

void TestSecurityUnlock::openActionAcrossAttempts() {
    QFETCH(QString, armed);
    QFETCH(QString, type);
    QFETCH(QString, time);
    QFETCH(QString, target);
    QFETCH(QString, steps);
    QFETCH(QString, opens);
    QFETCH(bool, asProgram);
    LockFixture f;
    f.storePassword(kRecordSecret);
    f.logFailures(true);
    f.armOpenAction(type, time, target);
    // This overrides the "true" that armOpenAction just wrote with the row's spelling.
    f.options.WriteOption(Option::OpenOnFailedAttempts, armed);
    // sinceClear mirrors FailCount: each failure adds one and Clear sets it back to 0.
    int sinceClear = 0;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const qsizetype openedBefore = f.opened().size();
        if (steps[i] == QLatin1Char('c')) {
            // Clearing the log between attempts also resets FailCount, as logListAndClear checks.
            FailedAttemptsLog(f.ctx).Clear();
            sinceClear = 0;
            continue;
        }
        QCOMPARE(f.run(QStringLiteral("wrong")), QStringLiteral("wrong, logged"));
        ++sinceClear;
        QCOMPARE(f.options.ReadOption(Option::FailCount), QString::number(sinceClear));
        // Each step opens either exactly one target or nothing; the step number in the message
        // shows where a row goes wrong.
        QVERIFY2(f.opened().size() == openedBefore + (opens[i] == QLatin1Char('o') ? 1 : 0),
                 qPrintable(QStringLiteral("step %1").arg(i)));
    }
    const QStringList& used =
        asProgram ? f.app.platform.startedPrograms : f.app.platform.openedLinks;
    const QStringList& unused =
        asProgram ? f.app.platform.openedLinks : f.app.platform.startedPrograms;
    // The target is passed on unchanged, once for each 'o', and only through the channel the type
    // selects.
    QCOMPARE(used, QStringList(opens.count(QLatin1Char('o')), target));
    QVERIFY(unused.isEmpty());
}

void TestSecurityUnlock::failCountMissingOrNotANumber_data() {
    QTest::addColumn<QString>("failCount"); // "missing": no FailCount line at all
    QTest::addColumn<QString>("afterOne");
    QTest::addColumn<QString>("afterThree");
    QTest::addColumn<int>("opens"); // with the action armed for "after 2"
    // A FailCount that is not a number, or is empty, counts as 0. With time "1" the action fires
    // once, at count 2.
    QTest::newRow("not a number") << "many"
                                  << "1"
                                  << "3" << 1;
    QTest::newRow("empty") << ""
                           << "1"
                           << "3" << 1;
    // Starting at 1, the first failure brings the count to 2 and fires the action, so there is
    // still one open.
    QTest::newRow("a number") << "1"
                              << "2"
                              << "4" << 1;
    // With no FailCount line, failures add no line, so the count never reaches the threshold and
    // nothing opens.
    QTest::newRow("missing") << "missing"
                             << "missing"
                             << "missing" << 0;
}

void TestSecurityUnlock::failCountMissingOrNotANumber() {
    QFETCH(QString, failCount);
    QFETCH(QString, afterOne);
    QFETCH(QString, afterThree);
    QFETCH(int, opens);
    LockFixture f;
    // Removes the FailCount line from the option text and rebuilds Options from what is left, so
    // the option is missing rather than empty.
    if (failCount == QLatin1String("missing")) {
        TextLines lines = f.options.lines();
        const qsizetype line = firstLineContaining(lines, "#FailCount=\"");
        QVERIFY(line >= 0);
        lines.removeAt(line);
        f.options = Options(lines);
    } else {
        f.options.WriteOption(Option::FailCount, failCount);
    }
    f.storePassword(kRecordSecret);
    f.logFailures(true);
    f.armOpenAction(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("https://a.invalid"));
    // Reports "missing" when the line is absent, so the absence cannot be confused with whatever
    // ReadOption returns in that case.
    auto count = [&] {
        return firstLineContaining(f.options.lines(), "#FailCount=\"") < 0
                   ? QStringLiteral("missing")
                   : f.options.ReadOption(Option::FailCount);
    };
    QCOMPARE(f.run(QStringLiteral("wrong")), QStringLiteral("wrong, logged"));
    QCOMPARE(count(), afterOne);
    QCOMPARE(f.run(QStringLiteral("wrong")), QStringLiteral("wrong, logged"));
    QCOMPARE(f.run(QStringLiteral("wrong")), QStringLiteral("wrong, logged"));
    QCOMPARE(count(), afterThree);
    QCOMPARE(f.opened().size(), opens);
}

// When writing the log fails, the count, sound and open action still happen, and one error status
// is shown.
void TestSecurityUnlock::unwritableLogLeavesTheOtherSteps() {
    LockFixture f;
    f.storePassword(kRecordSecret);
    f.logFailures(true);
    f.armOpenAction(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("https://a.invalid"));
    // A folder where the log should be: it cannot be read or replaced, not even by root.
    QVERIFY(QDir().mkpath(f.log()));
    QCOMPARE(f.run(QStringLiteral("wrong")), QStringLiteral("wrong, logged"));
    QCOMPARE(f.notifier.statuses.size(), 1);
    // The status names the step that failed, in the form "[P_WriteToFile/...".
    QVERIFY2(f.notifier.lastStatus().text.startsWith(QStringLiteral("[P_WriteToFile/")),
             qPrintable(f.notifier.lastStatus().text));
    QCOMPARE(f.notifier.lastStatus().icon, int(StatusIcon::Error));
    QCOMPARE(f.options.ReadOption(Option::FailCount), QStringLiteral("1"));
    QCOMPARE(f.app.platform.playedSounds.size(), 1);
    QCOMPARE(f.app.platform.openedLinks, QStringList{QStringLiteral("https://a.invalid")});
}

void TestSecurityUnlock::unwritableStoreStillUnlocks() {
    LockFixture f;
    const QString store = f.app.platform.registryDir;
    // mountSmallDisk needs root; without it the test is skipped instead of failing.
    if (!mountSmallDisk(store))
        QSKIP("needs root for a read-only mount");
    f.storePassword(QStringLiteral("Secret"));
    // The store is remounted read-only after the clear password is written, so only the upgrade
    // write fails.
    QVERIFY(mount(nullptr, QFile::encodeName(store).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                  nullptr) == 0);
    QCOMPARE(f.run(QStringLiteral("Secret")), QStringLiteral("unlocked"));
    QCOMPARE(f.notifier.statuses.size(), 1);
    // Status texts take the form "[step/error kind] " followed by the translated message.
    QCOMPARE(f.notifier.lastStatus().text,
             QStringLiteral("[P_WriteOutsideRegistry/ERegistryException] ") +
                 f.translator.LoadTranslation(QStringLiteral("ERegistryException")));
    QCOMPARE(f.storedPassword(), QStringLiteral("Secret"));
    // Still the clear password, so the next unlock tries the upgrade again.
    QCOMPARE(f.run(QStringLiteral("Secret")), QStringLiteral("unlocked"));
    umount2(QFile::encodeName(store).constData(), MNT_DETACH);
}

// When hashing fails for lack of random bytes, the correct password still unlocks. The clear value
// stays in place and one EOSError status is shown.
void TestSecurityUnlock::failingRandomSourceStillUnlocks() {
    LockFixture f;
    f.storePassword(QStringLiteral("Secret"));
    {
        FailingRandomSource failing;
        QCOMPARE(f.run(QStringLiteral("Secret")), QStringLiteral("unlocked"));
    }
    QCOMPARE(f.storedPassword(), QStringLiteral("Secret"));
    QCOMPARE(f.notifier.statuses.size(), 1);
    QVERIFY2(f.notifier.lastStatus().text.startsWith(QStringLiteral("[P_HashPassword/EOSError] ")),
             qPrintable(f.notifier.lastStatus().text));
}

// While an attempt runs, start() refuses a second one. The refused correct password must not
// unlock later.
void TestSecurityUnlock::secondAttemptWhileOneRunsIsRefused() {
    LockFixture f;
    f.storePassword(kRecordSecret);
    f.logFailures(true);
    QVERIFY(f.attempt.start(QStringLiteral("first")));
    QVERIFY(f.attempt.isRunning());
    QVERIFY(!f.attempt.start(QStringLiteral("Secret")));
    // This wrongPassword comes from the first attempt, "first".
    QTRY_COMPARE_WITH_TIMEOUT(f.wrong.count(), 1, 30000);
    // The extra wait would catch an unlock from the refused attempt arriving late.
    QTest::qWait(50);
    QCOMPARE(f.unlocked.count(), 0);
    QCOMPARE(f.options.ReadOption(Option::FailCount), QStringLiteral("1"));
    // Once the first attempt is finished, a new start is accepted.
    QCOMPARE(f.run(QStringLiteral("Secret")), QStringLiteral("unlocked"));
}

void TestSecurityUnlock::logListAndClear() {
    LockFixture f;
    FailedAttemptsLog log(f.ctx);
    // With no log file, lines() returns no list at all.
    QVERIFY(!log.lines());
    // Lines of earlier installations may carry more after the bracket; they show as they are.
    writeFileBytes(f.log(), "[01.02.2020 10:00:00] typed: abc\r\n[02.02.2020]\n[3 Mar 2024 "
                            "08:00:00]");
    // FailCount is set to 3 so the reset done by Clear can be seen.
    f.options.WriteOption(Option::FailCount, QStringLiteral("3"));
    // CRLF, LF and a missing final break all split the same way, and text after the bracket is
    // kept.
    QCOMPARE(*log.lines(), (QStringList{QStringLiteral("[01.02.2020 10:00:00] typed: abc"),
                                        QStringLiteral("[02.02.2020]"),
                                        QStringLiteral("[3 Mar 2024 08:00:00]")}));
    log.Clear();
    QVERIFY(!QFile::exists(f.log()));
    QCOMPARE(f.options.ReadOption(Option::FailCount), QStringLiteral("0"));
    QVERIFY(!log.lines());
    log.Clear(); // a missing log is no error
    QVERIFY(f.notifier.statuses.isEmpty());
}

// If the log cannot be deleted, one EOSError status is shown with the system message, yet
// FailCount is still reset to 0.
void TestSecurityUnlock::clearThatCannotDeleteIsReported() {
    LockFixture f;
    // A directory at the log path makes deleting it fail with EISDIR.
    QVERIFY(QDir().mkpath(f.log()));
    f.options.WriteOption(Option::FailCount, QStringLiteral("5"));
    FailedAttemptsLog(f.ctx).Clear();
    QCOMPARE(f.notifier.statuses.size(), 1);
    QCOMPARE(f.notifier.lastStatus().text,
             QStringLiteral("[BTN_Clear/EOSError] ") + systemMessage(EISDIR));
    QCOMPARE(f.options.ReadOption(Option::FailCount), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TestSecurityUnlock)
#include "test_security_unlock.moc"
