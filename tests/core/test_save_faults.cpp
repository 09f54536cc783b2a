// Every system call of a save failing in turn (a preloaded shim makes the Nth call fail with
// EIO): the file is always either the old one byte for byte or the new one exactly, the result
// says which, and the next save leaves nothing behind.
#include "TestSupport.h"
#include "platform/SafeFile.h"
#include "settings/Registry.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Fields the probe prints on one output line as name=value words; message comes last and runs to
// the end of the line.
struct ProbeResult {
    // True when the shim reached the call it was told to fail; call then names that call.
    bool fired = false;
    QString call;
    bool ok = false;
    QString value;
    QString message;
};

// Runs the probe program with the fault shim preloaded and the index of the call to fail, then
// parses what it prints.
ProbeResult runProbe(const QStringList& arguments, int failAt) {
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TARNWICK_FAULT_SHIM));
    // The index reaches the shim through the environment, so each run fails a different call.
    env.insert(QStringLiteral("TARNWICK_FAULT_AT"), QString::number(failAt));
    // Under the sanitizers the shim is loaded before their runtime, which is harmless here.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               QStringLiteral("verify_asan_link_order=0:detect_leaks=0"));
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(TARNWICK_SAVE_PROBE), arguments);
    // Waits up to 60 seconds for the probe.
    probe.waitForFinished(60000);
    ProbeResult r;
    const QString out = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    // Splits on spaces and reads only words with a known prefix, so the free text of message is
    // ignored here.
    for (const QString& field : out.split(QLatin1Char(' '))) {
        if (field.startsWith(QLatin1String("fired=")))
            r.fired = field.endsWith(QLatin1Char('1'));
        else if (field.startsWith(QLatin1String("call=")))
            r.call = field.mid(5);
        else if (field.startsWith(QLatin1String("ok=")))
            r.ok = field.endsWith(QLatin1Char('1'));
        else if (field.startsWith(QLatin1String("value=")))
            r.value = field.mid(6);
    }
    // Keeps everything after "message=", spaces included; without the marker indexOf gives -1 and
    // mid(7) is taken, but the check below then overwrites it.
    r.message = out.mid(out.indexOf(QLatin1String("message=")) + 8);
    // A crash, a non-zero exit or a missing message all mark the result as a probe failure,
    // carrying stdout and stderr into the report.
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0 ||
        !out.contains(QLatin1String("message=")))
        r.message = QStringLiteral("probe failed: ") + out +
                    QString::fromUtf8(probe.readAllStandardError());
    return r;
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Reads the user attribute that the save must keep; a missing attribute, or one over 64 bytes,
// gives a null array.
QByteArray attribute(const QString& path) {
    char value[64] = {};
    const ssize_t n =
        getxattr(QFile::encodeName(path).constData(), "user.tarnwick", value, sizeof value);
    return n < 0 ? QByteArray() : QByteArray(value, int(n));
}

// A reported failure that still left the new content names that in its message.
bool saysReplaced(const QString& message) {
    return message.contains(QLatin1String("was replaced"));
}

// Upper bound on the fault index; the final check fails if the loop never reaches a run without a
// fault.
constexpr int kMaxCalls = 400;

} // namespace

class TestSaveFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyCallOfASave_data();
    void everyCallOfASave();
    void everyCallOfAValueStoreChange_data();
    void everyCallOfAValueStoreChange();
};

// hardLink adds a second name, which makes the save rewrite in place; "replace-pieces" hands the
// content over in several parts.
void TestSaveFaults::everyCallOfASave_data() {
    QTest::addColumn<bool>("hardLink");
    QTest::addColumn<QString>("operation"); // content whole, or in pieces
    QTest::newRow("replaced by a rename") << false << "replace";
    QTest::newRow("rewritten in place (second hard link)") << true << "replace";
    QTest::newRow("replaced by a rename, content in pieces") << false << "replace-pieces";
    QTest::newRow("rewritten in place, content in pieces") << true << "replace-pieces";
}

void TestSaveFaults::everyCallOfASave() {
    QFETCH(bool, hardLink);
    QFETCH(QString, operation);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hosts"));
    const QString newFile = dir.filePath(QStringLiteral("new-content"));
    const QString folder = dir.filePath(QStringLiteral("etc"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/hosts");
    // Old and new differ in size and in line endings, so a half-written file equals neither.
    const QByteArray oldBytes = "127.0.0.1 localhost\r\n::1 localhost\r\n" + QByteArray(9000, 'o');
    const QByteArray newBytes = "127.0.0.1 localhost\n" + QByteArray(20000, 'n') + '\n';
    writeFileBytes(newFile, newBytes);
    QStringList expected{"hosts"};
    if (hardLink)
        expected.append(QStringLiteral("hosts.link"));

    int injected = 0;
    // Each pass fails the next call: pass 1 the first system call of the save, pass 2 the second,
    // and so on.
    for (int at = 1; at <= kMaxCalls; ++at) {
        // Every pass starts from the same state: old content, mode 0640, the attribute and, for
        // in-place rows, the second link.
        for (const QString& name : entries(folder))
            QFile::remove(folder + QLatin1Char('/') + name);
        writeFileBytes(target, oldBytes);
        QVERIFY(chmod(QFile::encodeName(target).constData(), 0640) == 0);
        QVERIFY(setxattr(QFile::encodeName(target).constData(), "user.tarnwick", "kept", 4, 0) ==
                0);
        if (hardLink)
            QVERIFY(::link(QFile::encodeName(target).constData(),
                           QFile::encodeName(target + QStringLiteral(".link")).constData()) == 0);

        const ProbeResult r = runProbe({operation, target, newFile}, at);
        QVERIFY2(!r.message.startsWith(QLatin1String("probe failed")), qPrintable(r.message));
        const QByteArray after = readFileBytes(target);
        const QString where =
            QStringLiteral("fault %1 in %2: ok=%3 %4").arg(at).arg(r.call).arg(r.ok).arg(r.message);
        // A reported success must mean the new content; a reported failure may leave the new
        // content only when its message says so.
        if (r.ok) {
            QVERIFY2(after == newBytes, qPrintable(where));
        } else {
            QVERIFY2(after == oldBytes || (after == newBytes && saysReplaced(r.message)),
                     qPrintable(where));
        }
        struct stat st {};
        QVERIFY(stat(QFile::encodeName(target).constData(), &st) == 0);
        QVERIFY2((st.st_mode & 07777) == 0640, qPrintable(where));
        QVERIFY2(attribute(target) == "kept", qPrintable(where));
        if (hardLink)
            QVERIFY2(readFileBytes(target + QStringLiteral(".link")) == after, qPrintable(where));

        // What a crash or a fault left is settled by the next load and save.
        QVERIFY2(!recoverInterruptedSave(target), qPrintable(where));
        QVERIFY2(readFileBytes(target) == after, qPrintable(where));
        // Saving the same bytes again must clear whatever the faulted save left, so only the
        // expected names remain.
        QVERIFY2(!replaceFileContents(target, after), qPrintable(where));
        QVERIFY2(entries(folder) == expected, qPrintable(where + entries(folder).join(u' ')));

        // Once the index is past the last call the save makes, no fault fires; that clean run must
        // succeed and ends the loop.
        if (!r.fired) {
            QVERIFY2(r.ok, qPrintable(where));
            break;
        }
        ++injected;
    }
    qInfo("%d system calls failed in turn", injected);
    // Each call of the save failed once: there are a good many of them.
    QVERIFY2(injected > 10, qPrintable(QString::number(injected)));
    // Reaching kMaxCalls would mean the loop never saw a run without a fault.
    QVERIFY(injected < kMaxCalls);
}

void TestSaveFaults::everyCallOfAValueStoreChange_data() {
    QTest::addColumn<QString>("operation");
    QTest::newRow("write") << "registry-write";
    QTest::newRow("start-up read") << "registry-read";
}

void TestSaveFaults::everyCallOfAValueStoreChange() {
    QFETCH(QString, operation);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("registry"));
    // Three values are written first, so each fault can be checked against the two values the
    // probe never touches.
    const RegistryStore store(folder);
    QVERIFY(!store.write(kProgramKey, QStringLiteral("Password"), QStringLiteral("record")));
    QVERIFY(!store.write(kProgramKey, QStringLiteral("Security"), QStringLiteral("true")));
    QVERIFY(!store.write(kProgramKey, QStringLiteral("AppId"), QStringLiteral("42")));
    const QString file = store.keyFile(kProgramKey);
    const QByteArray oldBytes = readFileBytes(file);

    int injected = 0;
    for (int at = 1; at <= kMaxCalls; ++at) {
        // The key file is restored before each pass, so every pass starts from the same three
        // values.
        writeFileBytes(file, oldBytes);
        // The probe writes or reads only Security.
        const ProbeResult r = runProbe({operation, folder, QStringLiteral("Security")}, at);
        QVERIFY2(!r.message.startsWith(QLatin1String("probe failed")), qPrintable(r.message));
        const QString where =
            QStringLiteral("fault %1 in %2: ok=%3 %4").arg(at).arg(r.call).arg(r.ok).arg(r.message);
        const QByteArray after = readFileBytes(file);
        QString password, security, appId;
        QVERIFY(!store.read(kProgramKey, QStringLiteral("Password"), &password, false));
        QVERIFY(!store.read(kProgramKey, QStringLiteral("Security"), &security, false));
        QVERIFY(!store.read(kProgramKey, QStringLiteral("AppId"), &appId, false));
        // The other values are never lost.
        QVERIFY2(password == QLatin1String("record") && appId == QLatin1String("42"),
                 qPrintable(where));
        // A read must never change the file, and a successful read must return the stored "true".
        if (operation == QLatin1String("registry-read")) {
            QVERIFY2(after == oldBytes, qPrintable(where));
            QVERIFY2(!r.ok || r.value == QLatin1String("true"), qPrintable(where));
        } else if (r.ok) {
            // A successful write leaves "written" in Security.
            QVERIFY2(security == QLatin1String("written"), qPrintable(where));
        } else {
            QVERIFY2(after == oldBytes || saysReplaced(r.message), qPrintable(where));
        }
        if (!r.fired) {
            QVERIFY2(r.ok, qPrintable(where));
            break;
        }
        ++injected;
    }
    qInfo("%d system calls failed in turn", injected);
    // Changing one value takes fewer calls than a whole save, so a lower minimum applies.
    QVERIFY2(injected > 3, qPrintable(QString::number(injected)));
}

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "test_save_faults.moc"
