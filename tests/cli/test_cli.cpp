// tarnwick-cli as a user runs it: the real executable, copied beside a temporary bin/ folder
// (the layout of an installation), on real files. Edits are checked byte for byte, with the
// --dry-run diff applied by patch to a copy, which must give the file the real run writes.
#include "TestSupport.h"
#include "core/TextLines.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <sys/mount.h>

namespace {
// A file whose line ends are waiting for the line-end handling of the hosts store: today a save
// writes CR LF after every line, so LF and mixed files change beyond the edit.
const char* const kLineEnds = "saving keeps LF and mixed line ends (pending TextLines change)";

// exit stays -1 when the process did not exit normally, so a crash never matches an expected code.
struct CliResult {
    int exit = -1;
    QByteArray out;
    QByteArray err;
};

// Each fixture makes its own temporary application folder and copies the built executable into it,
// so the program finds its option, language and hosts files in that folder and no run affects
// another.
class CliFixture {
public:
    CliFixture() : cli(app.root() + QStringLiteral("tarnwick-cli")) {
        // qFatal ends the whole run, since no test can work without the executable.
        if (!QFile::copy(QStringLiteral(TARNWICK_CLI), cli))
            qFatal("cannot copy %s", TARNWICK_CLI);
        // Owner read, write and execute are set explicitly, so the copy can be run whatever
        // permissions the copy kept.
        QFile::setPermissions(cli, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    CliResult run(const QStringList& args, const QByteArray& input = QByteArray()) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A fixed locale keeps system error texts, such as "No such file or directory", in English
        // and output decoded as UTF-8, whatever the caller's locale.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        p.setProcessEnvironment(env);
        p.start(cli, args);
        if (!input.isEmpty())
            p.write(input);
        // The write channel is always closed, so a command that reads standard input gets end of
        // file instead of waiting.
        p.closeWriteChannel();
        // After 60 seconds a hung program aborts the run instead of blocking it.
        if (!p.waitForFinished(60000))
            qFatal("tarnwick-cli did not finish");
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                p.readAllStandardOutput(), p.readAllStandardError()};
    }
    // The same, on a file named with --hosts.
    CliResult onFile(const QString& file, QStringList args) const {
        // Prepending in reverse gives "--hosts file" followed by the given arguments.
        args.prepend(file);
        args.prepend(QStringLiteral("--hosts"));
        return run(args);
    }
    QString file(const QString& name) const { return app.root() + name; }

    TempAppDir app;
    QString cli;
};

// Applies a unified diff to a file with patch, CRs kept as they stand.
bool patchFile(const QString& file, const QByteArray& diff) {
    // --binary keeps CRs, so a diff of CR LF lines applies to CR LF bytes; --no-backup-if-mismatch
    // leaves no extra files. A timeout or any failed hunk counts as failure.
    QProcess patch;
    patch.start(QStringLiteral("patch"), {QStringLiteral("--binary"), QStringLiteral("--quiet"),
                                          QStringLiteral("--no-backup-if-mismatch"), file});
    patch.write(diff);
    patch.closeWriteChannel();
    return patch.waitForFinished(30000) && patch.exitCode() == 0;
}

// Returns the bytes unchanged; it pairs with crlf so each row shows its line ends.
QByteArray lf(QByteArray text) {
    return text;
}
QByteArray crlf(QByteArray text) {
    // Every LF becomes CR LF; input that already holds CR LF would become CR CR LF.
    return text.replace("\n", "\r\n");
}

QByteArray record(const char* eol, const QByteArray& domain) {
    const QByteArray e(eol);
    return e + "# Blocking " + domain + e + "127.0.0.1 " + domain + e + "::1 " + domain + e;
}
} // namespace

class TestCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void edits_data();
    void edits();
    void invalidHostNameIsRefused();
    void exitCodes_data();
    void exitCodes();
    void helpFitsATerminal();
    void writeFailureLeavesFileUntouched();
    void statusAndLists();
    void check();
    void optionsAndLanguage();
    void backupAndApply();
    void lookupThroughPing();
};

// One row per edit: the file before, the arguments, the expected exit code and the expected bytes
// afterwards.
void TestCli::edits_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exit");
    // The file afterwards; empty for "unchanged".
    QTest::addColumn<QByteArray>("after");
    // Why the exact bytes cannot be had yet; empty when they can.
    QTest::addColumn<QString>("pending");

    // Tabs, runs of spaces and an inline comment, all expected to come through the edit byte for
    // byte.
    const QByteArray hosts = "127.0.0.1 localhost\n# keep\t  this  \n0.0.0.0\tads.example # note\n";
    // withRecord holds a record after a blank line; withoutRecord is what remains when the blank
    // line and the three record lines go.
    const QByteArray withRecord = "127.0.0.1 localhost\n\n# Blocking a.example\n127.0.0.1 "
                                  "a.example\n::1 a.example\n# tail\t line\n";
    const QByteArray withoutRecord = "127.0.0.1 localhost\n# tail\t line\n";
    const QString pending = QLatin1String(kLineEnds);
    const QStringList blockA{QStringLiteral("block"), QStringLiteral("a.example")};
    const QStringList unblockA{QStringLiteral("unblock"), QStringLiteral("a.example")};

    QTest::newRow("block, LF") << lf(hosts) << blockA << 0 << hosts + record("\n", "a.example")
                               << pending;
    QTest::newRow("block, CR LF") << crlf(hosts) << blockA << 0
                                  << crlf(hosts) + record("\r\n", "a.example") << QString();
    QTest::newRow("block two, CR LF")
        << crlf(hosts)
        << QStringList{QStringLiteral("block"), QStringLiteral("a.example"),
                       QStringLiteral("b.example")}
        << 0 << crlf(hosts) + record("\r\n", "a.example") + record("\r\n", "b.example")
        << QString();
    // A last line without an end gains one before the record, so "a\nb" becomes "a\nb\n" followed
    // by the record.
    QTest::newRow("block, last line without end, LF")
        << QByteArray("a\nb") << blockA << 0 << "a\nb\n" + record("\n", "a.example") << pending;
    // Here the added line ends are CR LF, the same as the file's other line.
    QTest::newRow("block, last line without end, CR LF")
        << QByteArray("a\r\nb") << blockA << 0 << "a\r\nb\r\n" + record("\r\n", "a.example")
        << QString();
    // In an empty file the record starts on the first line, with no blank line before it.
    QTest::newRow("block, empty file")
        << QByteArray() << blockA << 0 << record("\n", "a.example").mid(1) << pending;
    QTest::newRow("unblock, LF") << withRecord << unblockA << 0 << withoutRecord << pending;
    QTest::newRow("unblock, CR LF")
        << crlf(withRecord) << unblockA << 0 << crlf(withoutRecord) << QString();
    // The record and the blank line before it are removed; the lines around them keep their own
    // line ends.
    QTest::newRow("unblock, mixed")
        << QByteArray("127.0.0.1 localhost\r\n\n# Blocking a.example\r\n127.0.0.1 a.example\n::1 "
                      "a.example\r\nkeep\t me\n")
        << unblockA << 0 << QByteArray("127.0.0.1 localhost\r\nkeep\t me\n") << pending;
    // With --address, the record uses that address in one line under a "Boosting" comment, with no
    // ::1 line.
    QTest::newRow("boost to an address, CR LF")
        << crlf(hosts)
        << QStringList{QStringLiteral("boost"), QStringLiteral("b.example"),
                       QStringLiteral("--address"), QStringLiteral("192.0.2.7")}
        << 0 << crlf(hosts) + "\r\n# Boosting b.example\r\n192.0.2.7 b.example\r\n"
        << QString();
    // unboost removes the blank line and the two record lines, leaving "x" and "y".
    QTest::newRow("unboost, CR LF")
        << crlf("x\n\n# Boosting b.example\n192.0.2.7 b.example\ny\n")
        << QStringList{QStringLiteral("unboost"), QStringLiteral("b.example")} << 0
        << crlf("x\ny\n") << QString();
    QTest::newRow("already blocked")
        << crlf(withRecord) << blockA << 1 << QByteArray() << QString();
    // Blocking "example" is refused with exit 1 because a.example is blocked.
    QTest::newRow("blocked inside a longer name")
        << crlf(withRecord) << QStringList{QStringLiteral("block"), QStringLiteral("example")} << 1
        << QByteArray() << QString();
    QTest::newRow("unblock what is not blocked")
        << lf(hosts) << unblockA << 1 << QByteArray() << QString();
    // Exit 1 because a.example is already blocked, yet c.example is still added.
    QTest::newRow("one of two already blocked")
        << crlf(withRecord)
        << QStringList{QStringLiteral("block"), QStringLiteral("a.example"),
                       QStringLiteral("c.example")}
        << 1 << crlf(withRecord) + record("\r\n", "c.example") << QString();
}

// Each row runs twice on the same file: first with --dry-run, which must not touch the file and
// must print a diff exactly when a change is expected, then for real.
void TestCli::edits() {
    QFETCH(QByteArray, before);
    QFETCH(QStringList, args);
    QFETCH(int, exit);
    QFETCH(QByteArray, after);
    QFETCH(QString, pending); // rows written before line ends were kept; all hold now
    Q_UNUSED(pending);
    CliFixture f;
    const QString hosts = f.file(QStringLiteral("edited"));
    writeFileBytes(hosts, before);

    QStringList dryArgs = args;
    dryArgs.prepend(QStringLiteral("--dry-run"));
    const CliResult dry = f.onFile(hosts, dryArgs);
    QCOMPARE(dry.exit, exit);
    QCOMPARE(readFileBytes(hosts), before);
    // The dry run prints nothing when nothing would change.
    QCOMPARE(dry.out.isEmpty(), after.isEmpty());

    const CliResult real = f.onFile(hosts, args);
    QCOMPARE(real.exit, exit);
    const QByteArray written = readFileBytes(hosts);
    // A refused edit leaves the file byte for byte as it was and says why on standard error.
    if (after.isEmpty()) {
        QCOMPARE(written, before);
        QVERIFY(!real.err.isEmpty());
        return;
    }
    // What the dry run showed is exactly what was written.
    const QString copy = f.file(QStringLiteral("patched"));
    writeFileBytes(copy, before);
    // The dry run's diff, applied to a copy of the original, must give exactly the bytes of the
    // real run.
    QVERIFY(patchFile(copy, dry.out));
    QCOMPARE(readFileBytes(copy), written);
    // Line by line the edit is right whatever the line ends.
    QVERIFY(TextLines::fromBytes(written) == TextLines::fromBytes(after));
    // Then the exact bytes, line ends included.
    QCOMPARE(written, after);
}

// A name with a space and a semicolon is refused with exit 1, and the file stays byte for byte the
// same.
void TestCli::invalidHostNameIsRefused() {
    CliFixture f;
    const QString hosts = f.file(QStringLiteral("edited"));
    const QByteArray before = "127.0.0.1 localhost\r\n";
    writeFileBytes(hosts, before);
    const CliResult r =
        f.onFile(hosts, {QStringLiteral("block"), QStringLiteral("bad name;rm -rf")});
    QCOMPARE(r.exit, 1);
    QCOMPARE(readFileBytes(hosts), before);
}

// In these rows, usage errors exit 2, files that cannot be read exit 3, and refused operations
// exit 1.
void TestCli::exitCodes_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QByteArray>("message");
    auto row = [](const char* name, QStringList args, int exit, const char* message) {
        QTest::newRow(name) << args << exit << QByteArray(message);
    };
    row("no command", {}, 2, "no command given");
    row("unknown command", {QStringLiteral("frobnicate")}, 2, "unknown command: frobnicate");
    row("unknown option", {QStringLiteral("--bogus"), QStringLiteral("status")}, 2,
        "unknown option: --bogus");
    row("list without a kind", {QStringLiteral("list")}, 2, "wrong number of arguments");
    row("list of something else", {QStringLiteral("list"), QStringLiteral("all")}, 2,
        "list takes blocked or boosted");
    row("block without a domain", {QStringLiteral("block")}, 2, "wrong number of arguments");
    row("redirect without target", {QStringLiteral("redirect"), QStringLiteral("a.example")}, 2,
        "wrong number of arguments");
    row("address that is none",
        {QStringLiteral("boost"), QStringLiteral("a.example"), QStringLiteral("--address"),
         QStringLiteral("1.2.3")},
        2, "not an IP address: 1.2.3");
    // The --address=value form is parsed too, and is refused with any command but boost.
    row("address without boost",
        {QStringLiteral("block"), QStringLiteral("a.example"), QStringLiteral("--address=::1")}, 2,
        "--address goes with boost only");
    // The message holds a bracketed tag, the system error text and the path.
    row("missing hosts file",
        {QStringLiteral("--hosts"), QStringLiteral("/nonexistent/hosts"), QStringLiteral("status")},
        3, "[P_LoadHostsFile/EFOpenError] No such file or directory (/nonexistent/hosts)");
    row("missing backup", {QStringLiteral("apply"), QStringLiteral("nosuch")}, 3,
        "[BTN_ApplyBackup/EFOpenError]");
    row("backup name outside the folder", {QStringLiteral("backup"), QStringLiteral("../x")}, 1,
        "not a backup name: ../x");
    // A boost with no address finds none and exits 1.
    row("boost without an address found", {QStringLiteral("boost"), QStringLiteral("no-such-host")},
        1, "no-such-host: No address could be found for this domain.");
}

// Runs without --hosts, so the application folder's hosts file is used. Each failure must print
// nothing on standard output and leave that file unchanged.
void TestCli::exitCodes() {
    QFETCH(QStringList, args);
    QFETCH(int, exit);
    QFETCH(QByteArray, message);
    CliFixture f;
    const QByteArray before = readFileBytes(f.app.hostsPath());
    const CliResult r = f.run(args);
    QCOMPARE(r.exit, exit);
    // On failure the real standard error is printed.
    QVERIFY2(r.err.contains(message), r.err.constData());
    QVERIFY(r.out.isEmpty());
    QCOMPARE(readFileBytes(f.app.hostsPath()), before);
}

void TestCli::helpFitsATerminal() {
    CliFixture f;
    const CliResult r = f.run({QStringLiteral("--help")});
    QCOMPARE(r.exit, 0);
    QVERIFY(r.out.startsWith("Usage: tarnwick-cli"));
    // Every line, including the empty piece after the final LF, must fit in 80 columns.
    for (const QByteArray& line : r.out.split('\n'))
        QVERIFY2(line.size() <= 80, line.constData());
    // Each command must appear indented by two spaces and followed by a space, as in a command
    // list.
    for (const char* command : {"status", "list", "block", "unblock", "boost", "unboost",
                                "redirect", "backup", "backups", "apply", "check"})
        QVERIFY2(r.out.contains(QByteArray("  ") + command + ' '), command);
}

// Mounts a small file system, which needs root, fills it and then asks for a block. The save must
// exit 3 with a save tag, leave the hosts file as it was, and leave exactly two files, hosts and
// filler; hidden files are counted too, so a leftover dot file shows.
void TestCli::writeFailureLeavesFileUntouched() {
    CliFixture f;
    const QString disk = f.file(QStringLiteral("disk"));
    if (!mountSmallDisk(disk))
        QSKIP("mounting a small file system needs root");
    const QString hosts = disk + QStringLiteral("/hosts");
    const QByteArray before = "127.0.0.1 localhost\n";
    writeFileBytes(hosts, before);
    // Fill the disk to the last byte.
    QFile filler(disk + QStringLiteral("/filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(512, 'x');
    // Writes 512-byte blocks until a write or flush fails, which leaves no free space.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    const CliResult r = f.onFile(hosts, {QStringLiteral("block"), QStringLiteral("a.example")});
    QCOMPARE(r.exit, 3);
    QVERIFY2(r.err.contains("[P_SaveHosts/"), r.err.constData());
    QCOMPARE(readFileBytes(hosts), before);
    QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden).size(), 2);
    umount(QFile::encodeName(disk).constData());
}

void TestCli::statusAndLists() {
    CliFixture f;
    const QString hosts = f.file(QStringLiteral("listed"));
    writeFileBytes(hosts, "# a comment\n127.0.0.1 localhost\n\n# Blocking a.example\n127.0.0.1 "
                          "a.example\n::1 a.example\n# Boosting b.example\n192.0.2.7 b.example\n"
                          "0.0.0.0 c.example\n");
    const CliResult text = f.onFile(hosts, {QStringLiteral("status")});
    QCOMPARE(text.exit, 0);
    // The text form starts with the file's path; Last edit is empty for a file named with --hosts.
    QCOMPARE(text.out, hosts.toUtf8() + "\nLast edit: \nLines: 9\nBlocked domains: 2\n"
                                        "Boosted domains: 2\n");

    const CliResult json = f.onFile(hosts, {QStringLiteral("status"), QStringLiteral("--json")});
    const QJsonObject status = QJsonDocument::fromJson(json.out).object();
    QCOMPARE(status.value(QStringLiteral("hostsFile")).toString(), hosts);
    QCOMPARE(status.value(QStringLiteral("lines")).toInt(), 9);
    QCOMPARE(status.value(QStringLiteral("blocked")).toInt(), 2);
    QCOMPARE(status.value(QStringLiteral("boosted")).toInt(), 2);

    // Blocked names are listed in file order, one per line.
    QCOMPARE(f.onFile(hosts, {QStringLiteral("list"), QStringLiteral("blocked")}).out,
             QByteArray("localhost\na.example\n"));
    const CliResult boosted = f.onFile(
        hosts, {QStringLiteral("list"), QStringLiteral("boosted"), QStringLiteral("--json")});
    QCOMPARE(QJsonDocument::fromJson(boosted.out).array(),
             QJsonArray({QStringLiteral("b.example"), QStringLiteral("c.example")}));
    // A domain is passed through as bytes; JSON gets it escaped.
    writeFileBytes(hosts, "127.0.0.1 quote\"back\\slash\n");
    const CliResult odd = f.onFile(
        hosts, {QStringLiteral("list"), QStringLiteral("blocked"), QStringLiteral("--json")});
    QCOMPARE(QJsonDocument::fromJson(odd.out).array(),
             QJsonArray({QStringLiteral("quote\"back\\slash")}));
}

void TestCli::check() {
    CliFixture f;
    const QString hosts = f.file(QStringLiteral("checked"));
    writeFileBytes(hosts, "127.0.0.1 localhost\r\n"
                          "::1 ip6-localhost ip6-loopback\r\n"
                          "   \t\r\n"
                          "  # an indented comment\r\n"
                          "192.0.2.7\tb.example  alias-1 # trailing comment\r\n"
                          "ff02::2 ip6-allrouters\r\n"
                          "127.0.0.1\r\n"
                          "localhost 127.0.0.1\r\n"
                          "1.2.3 x.example\r\n"
                          "300.1.1.1 x.example\r\n"
                          "127.0.0.1 under_score.example\r\n"
                          "127.0.0.1 good.example -bad.example\r\n"
                          "\r\n");
    const CliResult json = f.onFile(hosts, {QStringLiteral("check"), QStringLiteral("--json")});
    QCOMPARE(json.exit, 1);
    QStringList found;
    for (const QJsonValue& v : QJsonDocument::fromJson(json.out).array())
        found.append(QString::number(v[QStringLiteral("line")].toInt()) + QStringLiteral(" ") +
                     v[QStringLiteral("reason")].toString());
    // Lines are numbered from 1, and each entry is read as "line reason".
    QCOMPARE(found, QStringList({
                        QStringLiteral("7 no host name"),
                        QStringLiteral("8 not an IP address: localhost"),
                        QStringLiteral("9 not an IP address: 1.2.3"),
                        QStringLiteral("10 not an IP address: 300.1.1.1"),
                        QStringLiteral("11 not a host name: under_score.example"),
                        QStringLiteral("12 not a host name: -bad.example"),
                    }));
    const CliResult text = f.onFile(hosts, {QStringLiteral("check")});
    // The text form is path, line number and reason, followed by the line's text.
    QVERIFY(text.out.startsWith(hosts.toUtf8() + ":7: no host name: 127.0.0.1\n"));
    writeFileBytes(hosts, "127.0.0.1 localhost\n# fine\n");
    const CliResult clean = f.onFile(hosts, {QStringLiteral("check")});
    // A file without problems exits 0 and prints nothing.
    QCOMPARE(clean.exit, 0);
    QVERIFY(clean.out.isEmpty());
}

void TestCli::optionsAndLanguage() {
    CliFixture f;
    // options.ini is in the application folder beside the executable.
    const QString optionsFile = f.app.bin(QStringLiteral("options.ini"));
    // A file named on the command line leaves the options file alone.
    const QByteArray options = readFileBytes(optionsFile);
    const QString other = f.file(QStringLiteral("other"));
    writeFileBytes(other, "127.0.0.1 localhost\n");
    QCOMPARE(f.onFile(other, {QStringLiteral("block"), QStringLiteral("a.example")}).exit, 0);
    QCOMPARE(readFileBytes(optionsFile), options);

    // The file of HostsPath: the time of the save is kept, as the window keeps it.
    QVERIFY(f.app.optionOnDisk(QStringLiteral("LastHostsEdit")).isEmpty());
    QCOMPARE(f.run({QStringLiteral("block"), QStringLiteral("a.example")}).exit, 0);
    QVERIFY(readFileBytes(f.app.hostsPath()).contains("127.0.0.1 a.example"));
    const QString saved = f.app.optionOnDisk(QStringLiteral("LastHostsEdit"));
    // The saved time holds " at ", and status prints it back unchanged.
    QVERIFY(saved.contains(QStringLiteral(" at ")));
    QVERIFY(f.run({QStringLiteral("status")}).out.contains(saved.toUtf8()));

    // Messages come in the language the options name.
    QByteArray texts = readFileBytes(f.app.bin(QStringLiteral("lng/English.dat")));
    // A copy of the English texts with one text changed, stored as a new language and named in the
    // options; the expected message holds that text in lower case.
    texts.replace("#IsBlocked=\"Is blocked\";", "#IsBlocked=\"Ist GESPERRT\";");
    writeFileBytes(f.app.bin(QStringLiteral("lng/Test.dat")), texts);
    f.app.setOption(QStringLiteral("Language"), QStringLiteral("Test.dat"));
    const CliResult r = f.run({QStringLiteral("block"), QStringLiteral("b.example")});
    QVERIFY2(r.err.contains("b.example ist gesperrt"), r.err.constData());
    // Quiet keeps only warnings and errors.
    QVERIFY(f.run({QStringLiteral("-q"), QStringLiteral("block"), QStringLiteral("c.example")})
                .err.isEmpty());
}

// A dry-run backup prints the path it would write but writes nothing. A second backup of the same
// name becomes mine(2), and the first backup holds the original bytes.
void TestCli::backupAndApply() {
    CliFixture f;
    const QString hosts = f.file(QStringLiteral("kept"));
    const QByteArray original = "127.0.0.1 localhost\r\n# mine\r\n";
    writeFileBytes(hosts, original);
    const QString folder = f.app.bin(QStringLiteral("backups/"));
    const CliResult dry = f.onFile(
        hosts, {QStringLiteral("--dry-run"), QStringLiteral("backup"), QStringLiteral("mine")});
    QCOMPARE(dry.out, (folder + QStringLiteral("mine.txt\n")).toUtf8());
    QVERIFY(!QFile::exists(folder + QStringLiteral("mine.txt")));
    QCOMPARE(f.onFile(hosts, {QStringLiteral("backup"), QStringLiteral("mine")}).out,
             (folder + QStringLiteral("mine.txt\n")).toUtf8());
    QCOMPARE(f.onFile(hosts, {QStringLiteral("backup"), QStringLiteral("mine")}).out,
             (folder + QStringLiteral("mine(2).txt\n")).toUtf8());
    QCOMPARE(readFileBytes(folder + QStringLiteral("mine.txt")), original);

    const QJsonArray listed =
        QJsonDocument::fromJson(f.run({QStringLiteral("backups"), QStringLiteral("--json")}).out)
            .array();
    QStringList names;
    for (const QJsonValue& v : listed)
        names.append(v[QStringLiteral("name")].toString());
    // Sorted because the listing order is not relied on.
    names.sort();
    QCOMPARE(names, QStringList({QStringLiteral("mine"), QStringLiteral("mine(2)")}));

    QCOMPARE(f.onFile(hosts, {QStringLiteral("block"), QStringLiteral("a.example")}).exit, 0);
    const QByteArray blocked = readFileBytes(hosts);
    // After a block, the dry-run apply shows the record's address line as removed and leaves the
    // file as it was; the real apply restores the original bytes.
    const CliResult preview = f.onFile(
        hosts, {QStringLiteral("--dry-run"), QStringLiteral("apply"), QStringLiteral("mine")});
    QCOMPARE(preview.exit, 0);
    QVERIFY(preview.out.contains("-127.0.0.1 a.example"));
    QCOMPARE(readFileBytes(hosts), blocked);
    QCOMPARE(f.onFile(hosts, {QStringLiteral("apply"), QStringLiteral("mine")}).exit, 0);
    QCOMPARE(readFileBytes(hosts), original);
    // Applying the same backup again changes nothing and exits 1.
    QCOMPARE(f.onFile(hosts, {QStringLiteral("apply"), QStringLiteral("mine")}).exit, 1);
}

void TestCli::lookupThroughPing() {
    // The real ping on localhost, as the window's boost and redirect use it.
    CliFixture f;
    const QString hosts = f.file(QStringLiteral("looked-up"));
    writeFileBytes(hosts, "# start\r\n");
    // Redirecting to localhost looks its address up; the file then holds "# start", a blank line,
    // the comment and one address line.
    const CliResult r = f.onFile(hosts, {QStringLiteral("redirect"), QStringLiteral("r.example"),
                                         QStringLiteral("localhost")});
    QCOMPARE(r.exit, 0);
    const TextLines lines = TextLines::fromBytes(readFileBytes(hosts));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(2), QByteArrayView("# Redirecting localhost to r.example"));
    // The address line may be the IPv4 or the IPv6 loopback, whichever the lookup returns.
    QVERIFY2(lines.at(3) == QByteArrayView("127.0.0.1 r.example") ||
                 lines.at(3) == QByteArrayView("::1 r.example"),
             lines.at(3).toByteArray().constData());
}

// No GUI application object is needed, since the tests only run processes and read files.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
