// A save killed at any moment: once the next load or save has settled what the kill left, the
// file is the old one or the new one, never a mix, and nothing is left beside it.
#include "TestSupport.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QByteArray lines(char fill, int count) {
    const QByteArray line = "0.0.0.0 " + QByteArray(40, fill) + ".example\n";
    return line.repeated(count);
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Saves in a child process and returns how long the save took, in microseconds; the child is
// killed after killAfter microseconds when that is not negative.
// With a trigger file, the delay counts from the moment that file appears.
qint64 saveInChild(const QString& path, const QByteArray& content, qint64 killAfter,
                   const QString& trigger = QString()) {
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0)
        _exit(replaceFileContents(path, content) ? 1 : 0);
    if (killAfter >= 0) {
        if (!trigger.isEmpty()) {
            while (!QFileInfo::exists(trigger) && waitpid(child, nullptr, WNOHANG) == 0)
                usleep(50);
        }
        usleep(useconds_t(killAfter));
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return timer.nsecsElapsed() / 1000;
}
} // namespace

class TestSaveKills : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedSave_data();
    void killedSave();
};

void TestSaveKills::killedSave_data() {
    QTest::addColumn<bool>("hardLink");
    QTest::newRow("replaced by a rename") << false;
    QTest::newRow("rewritten in place (second hard link)") << true;
}

void TestSaveKills::killedSave() {
    QFETCH(bool, hardLink);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("etc"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/hosts");
    // About 40 and 50 MB.
    const QByteArray oldBytes = lines('o', 700000);
    const QByteArray newBytes = lines('n', 870000);
    QStringList expected{"hosts"};
    if (hardLink)
        expected.append(QStringLiteral("hosts.link"));
    auto reset = [&] {
        for (const QString& name : entries(folder))
            QFile::remove(folder + QLatin1Char('/') + name);
        writeFileBytes(path, oldBytes);
        if (hardLink)
            QVERIFY(::link(QFile::encodeName(path).constData(),
                           QFile::encodeName(path + QStringLiteral(".link")).constData()) == 0);
    };

    reset();
    const qint64 whole = saveInChild(path, newBytes, -1);
    QCOMPARE(readFileBytes(path), newBytes);

    int sawOld = 0, sawNew = 0, mixed = 0;
    for (int run = 0; run < 12; ++run) {
        reset();
        // Half the kills of the in-place rewrite aim at its few milliseconds of writing,
        // which begin once the old content is kept beside the file.
        const bool aim = hardLink && run % 2 == 1;
        const qint64 killAfter =
            aim ? qint64(QRandomGenerator::global()->bounded(150000))
                : qint64(QRandomGenerator::global()->bounded(quint32(whole + whole / 5)));
        saveInChild(path, newBytes, killAfter,
                    aim ? folder + QStringLiteral("/.hosts.tarnwick-undo") : QString());
        const QString where = QStringLiteral("killed after %1 of %2 us").arg(killAfter).arg(whole);
        const QByteArray killed = readFileBytes(path);
        mixed += killed != oldBytes && killed != newBytes; // left for the recovery to undo
        QVERIFY2(!recoverInterruptedSave(path), qPrintable(where));
        const QByteArray after = readFileBytes(path);
        QVERIFY2(after == oldBytes || after == newBytes, qPrintable(where));
        (after == oldBytes ? sawOld : sawNew)++;
        if (hardLink)
            QVERIFY2(readFileBytes(path + QStringLiteral(".link")) == after, qPrintable(where));
        // The next save clears what the killed one left behind.
        QVERIFY2(!replaceFileContents(path, after), qPrintable(where));
        QVERIFY2(entries(folder) == expected, qPrintable(where + entries(folder).join(u' ')));
    }
    qInfo("a whole save took %lld us; after the kills: %d old, %d new (%d undone by the "
          "recovery)",
          whole, sawOld, sawNew, mixed);
}

QTEST_GUILESS_MAIN(TestSaveKills)
#include "test_save_kills.moc"
