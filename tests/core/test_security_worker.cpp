// Password work off the caller's thread: results on the caller's thread, its event loop
// running meanwhile, one job at a time.
#include "security/PasswordWorker.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

namespace {
// A stored record that the data rows below expect "Secret" to match and "secret" not to, with no
// upgrade flagged; the other tests use it as a real check to run.
const QString kRecordSecret = QStringLiteral(
    "$pbkdf2-sha256$100000$U2FsdFNhbHRTYWx0U2FsdA==$ost2kZJZiHUpFO8SsATQjzVyJuoH6CySnLSvquwChF8=");
}

class TestSecurityWorker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void checkDeliversOnCallersThread_data();
    void checkDeliversOnCallersThread();
    void hashDeliversARecord();
    void callersLoopRunsWhileWorkRuns();
    void secondRequestWhileBusyIsRefused();
    void workerDestroyedWhileWorking();
};

void TestSecurityWorker::checkDeliversOnCallersThread_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<bool>("upgrade");
    QTest::newRow("record, right") << "Secret" << kRecordSecret << true << false;
    QTest::newRow("record, wrong") << "secret" << kRecordSecret << false << false;
    // A stored value that is not a record still matches when typed the same, and the result asks
    // for an upgrade.
    QTest::newRow("clear, right") << "Secret"
                                  << "Secret" << true << true;
    // An empty stored value matches nothing and asks for no upgrade.
    QTest::newRow("nothing stored") << "Secret" << QString() << false << false;
}

void TestSecurityWorker::checkDeliversOnCallersThread() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, matches);
    QFETCH(bool, upgrade);
    PasswordWorker worker;
    QThread* deliveredOn = nullptr;
    PasswordCheck result;
    // Notes the thread the slot runs on and keeps the result, so the checks below can compare both
    // after delivery.
    connect(&worker, &PasswordWorker::checked, this, [&](PasswordCheck check) {
        deliveredOn = QThread::currentThread();
        result = check;
    });
    QSignalSpy spy(&worker, &PasswordWorker::checked);
    // check returns true when the request is accepted, and the worker stays busy until the result
    // is delivered.
    QVERIFY(worker.check(typed, stored));
    QVERIFY(worker.isBusy());
    QCOMPARE(spy.count(), 0); // never delivered from inside the request
    // The result comes only through the event loop, which this macro spins while it polls for up
    // to 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 20000);
    QCOMPARE(deliveredOn, QThread::currentThread());
    QCOMPARE(result.Matches, matches);
    QCOMPARE(result.NeedsUpgrade, upgrade);
    // Busy has cleared by the time the signal is seen, so a new request could start from the slot.
    QVERIFY(!worker.isBusy());
}

void TestSecurityWorker::hashDeliversARecord() {
    PasswordWorker worker;
    QSignalSpy spy(&worker, &PasswordWorker::hashed);
    QVERIFY(worker.hash(QStringLiteral("Secret")));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 20000);
    // The first argument of the first emission: a HashResult whose record is optional.
    const HashResult result = spy.at(0).at(0).value<HashResult>();
    QVERIFY(result.record);
    QVERIFY(parsePasswordRecord(*result.record));
    // The new record must parse and must verify the same password through the synchronous
    // CheckPassword.
    QVERIFY(CheckPassword(QStringLiteral("Secret"), *result.record).Matches);
}

void TestSecurityWorker::callersLoopRunsWhileWorkRuns() {
    // The work can only end after a tick of the caller's timer: were the caller's loop held
    // while the work runs, the work would wait in vain.
    PasswordWorker worker;
    // The work blocks on this semaphore, and only a tick of the caller's timer releases it.
    QSemaphore tickSeen;
    bool workSawTick = false;
    bool done = false;
    QTimer timer;
    timer.setInterval(1);
    connect(&timer, &QTimer::timeout, this, [&] { tickSeen.release(); });
    // run takes the work and a completion callback. tryAcquire gives up after 10 seconds, so a
    // held loop shows as workSawTick false rather than a hang.
    QVERIFY(worker.run([&] { workSawTick = tickSeen.tryAcquire(1, 10000); }, [&] { done = true; }));
    timer.start();
    QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
    QVERIFY(workSawTick);

    // A real check keeps the timer ticking as well.
    int ticks = 0;
    connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
    QSignalSpy spy(&worker, &PasswordWorker::checked);
    QVERIFY(worker.check(QStringLiteral("Secret"), kRecordSecret));
    // Reset after the request is accepted, so only ticks that fall while the check runs count.
    ticks = 0;
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 20000);
    QVERIFY(ticks > 0);
}

void TestSecurityWorker::secondRequestWhileBusyIsRefused() {
    PasswordWorker worker;
    QSemaphore release;
    int firstDone = 0;
    int otherDone = 0;
    QSignalSpy checked(&worker, &PasswordWorker::checked);
    QSignalSpy hashed(&worker, &PasswordWorker::hashed);
    // The first job blocks until the semaphore is released below, which keeps the worker busy for
    // the three refused requests.
    QVERIFY(worker.run([&] { release.acquire(); }, [&] { ++firstDone; }));
    QVERIFY(!worker.check(QStringLiteral("Secret"), kRecordSecret));
    QVERIFY(!worker.hash(QStringLiteral("Secret")));
    QVERIFY(!worker.run([] {}, [&] { ++otherDone; }));
    release.release();
    QTRY_COMPARE(firstDone, 1);
    // Leaves time for any late delivery of a refused request to show up in the counts below.
    QTest::qWait(50);
    QCOMPARE(otherDone, 0);
    QCOMPARE(checked.count(), 0);
    QCOMPARE(hashed.count(), 0);
    // Free again once the result is in.
    QVERIFY(worker.run([] {}, [&] { ++otherDone; }));
    QTRY_COMPARE(otherDone, 1);
}

void TestSecurityWorker::workerDestroyedWhileWorking() {
    auto worker = std::make_unique<PasswordWorker>();
    QSemaphore release;
    bool done = false;
    QVERIFY(worker->run([&] { release.acquire(); }, [&] { done = true; }));
    // Destroys the worker while the pool still runs its job, which holds references to release and
    // done.
    worker.reset();
    release.release();
    // Lets the job finish and any queued events run; the completion callback must not run for a
    // worker that is gone.
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(20);
    QVERIFY(!done);
}

QTEST_GUILESS_MAIN(TestSecurityWorker)
#include "test_security_worker.moc"
