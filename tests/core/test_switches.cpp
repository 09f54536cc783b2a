// The nine switches: stored values, side effects (value store, autostart entry, .hidden) and
// their failures, and the restore at start.
#include "TestSupport.h"
#include "settings/AutostartEntry.h"
#include "settings/HiddenList.h"
#include "settings/Registry.h"
#include "settings/Switches.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

struct SwitchesFixture {
    SwitchesFixture()
        : registry(f.ctx, f.app.platform.registryDir),
          switches(f.ctx, f.options, f.app.platform, registry) {
        // The autostart folder exists beforehand, so turning on switch 2 only has to write the
        // entry file.
        QDir().mkpath(f.app.platform.autostartDir);
    }
    QString option(const char* name) const { return f.options.ReadOption(QLatin1String(name)); }
    QString autostartFile() const { return f.app.platform.autostartDir + "/tarnwick.desktop"; }
    QString hiddenList() const { return f.app.root() + ".hidden"; }

    // Declared first because members are built in declaration order, and registry and switches
    // take parts of f in the initializer list.
    CoreFixture f;
    Registry registry;
    Switches switches;
};

} // namespace

class TestSwitches : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storedSwitchOnAndOff_data();
    void storedSwitchOnAndOff();
    void numberOutsideOneToNine_data();
    void numberOutsideOneToNine();
    void lockNeedsAPassword();
    void lockStoresSecurity();
    void autostartEntryNamesTheLauncher();
    void execArgumentQuoting_data();
    void execArgumentQuoting();
    void autostartFolderNotWritable();
    void hideKeepsOtherNames_data();
    void hideKeepsOtherNames();
    void hiddenListFailures_data();
    void hiddenListFailures();
    void openOnFailPositions();
    void restoreRunsOnActionsInOrder();
};

// Maps each switch number to the option it stores. Switch 1 is tested separately because it needs
// a password, and switch 8 changes state without writing any option.
void TestSwitches::storedSwitchOnAndOff_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("option");
    QTest::newRow("2") << 2 << "OpenOnStartup";
    QTest::newRow("3") << 3 << "CheckForUpdates";
    QTest::newRow("4") << 4 << "ShowHelp";
    QTest::newRow("5") << 5 << "SaveFailedAttempts";
    QTest::newRow("6") << 6 << "HideHostsFile";
    QTest::newRow("7") << 7 << "OpenOnFailedAttempts";
    // An empty option name makes the test compare the whole options text instead.
    QTest::newRow("8 not stored") << 8 << "";
    QTest::newRow("9") << 9 << "AutoBackup";
}

void TestSwitches::storedSwitchOnAndOff() {
    QFETCH(int, number);
    QFETCH(QString, option);
    SwitchesFixture s;
    QSignalSpy changed(&s.switches, &Switches::switchChanged);
    // Snapshot of the serialized options, to prove that switch 8 writes nothing.
    const QByteArray before = s.f.options.lines().toBytes();
    s.switches.Switch(number);
    QVERIFY(s.switches.isOn(number));
    // Options hold the strings "true" and "false", not booleans.
    if (!option.isEmpty())
        QCOMPARE(s.f.options.ReadOption(option), "true");
    s.switches.Switch(number);
    QVERIFY(!s.switches.isOn(number));
    if (!option.isEmpty())
        QCOMPARE(s.f.options.ReadOption(option), "false");
    else
        QCOMPARE(s.f.options.lines().toBytes(), before);
    // Each toggle emits switchChanged exactly once, with the number and the new state.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed[0], (QVariantList{number, true}));
    QCOMPARE(changed[1], (QVariantList{number, false}));
}

void TestSwitches::numberOutsideOneToNine_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("0") << 0;
    QTest::newRow("10") << 10;
    QTest::newRow("-1") << -1;
    QTest::newRow("255") << 255;
}

// A number outside 1 to 9 is ignored quietly: no signal, no state, no write and no status.
void TestSwitches::numberOutsideOneToNine() {
    QFETCH(int, number);
    SwitchesFixture s;
    QSignalSpy changed(&s.switches, &Switches::switchChanged);
    const QByteArray before = s.f.options.lines().toBytes();
    s.switches.Switch(number);
    QVERIFY(changed.isEmpty());
    QVERIFY(!s.switches.isOn(number));
    QCOMPARE(s.f.options.lines().toBytes(), before);
    QVERIFY(s.f.notifier.statuses.isEmpty());
}

// Switch 1 needs a stored password. Without one it stays off, emits passwordNeeded once and shows
// an error status at Result priority.
void TestSwitches::lockNeedsAPassword() {
    SwitchesFixture s;
    QSignalSpy changed(&s.switches, &Switches::switchChanged);
    QSignalSpy needed(&s.switches, &Switches::passwordNeeded);
    s.switches.Switch(1);
    QVERIFY(!s.switches.isOn(1));
    QVERIFY(changed.isEmpty());
    QCOMPARE(needed.size(), 1);
    QCOMPARE(s.f.notifier.lastStatus().text, "Please set a password first");
    QCOMPARE(s.f.notifier.lastStatus().icon, int(StatusIcon::Error));
    QCOMPARE(s.f.notifier.lastStatus().priority, int(Priority::Result));
    // The refused lock writes nothing under Security.
    QVERIFY(s.registry.ReadRegistry("Security").isEmpty());
}

void TestSwitches::lockStoresSecurity() {
    SwitchesFixture s;
    // Any Password value is enough here. The lock keeps its state in the registry under Security,
    // not in the options.
    s.registry.WriteRegistry(kProgramKey, "Password", "record");
    s.switches.Switch(1);
    QVERIFY(s.switches.isOn(1));
    QCOMPARE(s.registry.ReadRegistry("Security"), "true");
    s.switches.Switch(1);
    QCOMPARE(s.registry.ReadRegistry("Security"), "false");
}

// Switch 2 writes a desktop entry whose Exec line runs the launcher in the app root, quoted;
// switching it off deletes the file.
void TestSwitches::autostartEntryNamesTheLauncher() {
    SwitchesFixture s;
    s.switches.Switch(2);
    const QByteArray entry = readFileBytes(s.autostartFile());
    QVERIFY(entry.startsWith("[Desktop Entry]\n"));
    QVERIFY(entry.contains("\nType=Application\n"));
    QVERIFY(entry.contains("\nExec=\"" + QFile::encodeName(s.f.app.root()) + "tarnwick\"\n"));
    s.switches.Switch(2);
    QVERIFY(!QFile::exists(s.autostartFile()));
    QCOMPARE(s.option("OpenOnStartup"), "false");
    // Success in either direction shows no status.
    QVERIFY(s.f.notifier.statuses.isEmpty());
}

void TestSwitches::execArgumentQuoting_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/usr/lib/tarnwick/tarnwick"
                           << "\"/usr/lib/tarnwick/tarnwick\"";
    QTest::newRow("space") << "/opt/my apps/tarnwick"
                           << "\"/opt/my apps/tarnwick\"";
    QTest::newRow("quote") << "/a\"b/tarnwick"
                           << "\"/a\\\\\"b/tarnwick\"";
    QTest::newRow("dollar, backtick") << "/$x`y`/t"
                                      << "\"/\\\\$x\\\\`y\\\\`/t\"";
    QTest::newRow("backslash") << "/a\\b/t"
                               << "\"/a\\\\\\\\b/t\"";
    QTest::newRow("percent") << "/100%/t"
                             << "\"/100%%/t\"";
    QTest::newRow("line break") << "/a\nb/t"
                                << "\"/a\\nb/t\"";
}

void TestSwitches::execArgumentQuoting() {
    QFETCH(QString, program);
    QFETCH(QString, exec);
    // execArgument is static, so the quoting is checked without a fixture.
    QCOMPARE(AutostartEntry::execArgument(program), exec);
}

// A file where the folder should be: nothing can be created in it, even by root.
void TestSwitches::autostartFolderNotWritable() {
    SwitchesFixture s;
    // Replaces the folder with a plain file of the same name.
    QDir(s.f.app.platform.autostartDir).removeRecursively();
    writeFileBytes(s.f.app.platform.autostartDir, "not a folder");
    // ShowHelp is on, so the failure also brings exactly one message besides the status.
    s.f.options.WriteOption(Option::ShowHelp, "true");
    s.switches.Switch(2);
    // The switch and its option keep the new state even though the entry could not be written.
    QVERIFY(s.switches.isOn(2));
    QCOMPARE(s.option("OpenOnStartup"), "true");
    QVERIFY2(
        s.f.notifier.lastStatus().text.startsWith("[P_WriteOutsideRegistry/EFCreateError] Error "),
        qPrintable(s.f.notifier.lastStatus().text));
    QCOMPARE(s.f.notifier.lastStatus().icon, int(StatusIcon::Error));
    QCOMPARE(s.f.notifier.messages.size(), 1);
    // The file that blocks the folder is left untouched.
    QCOMPARE(readFileBytes(s.f.app.platform.autostartDir), "not a folder");
}

// Each row gives .hidden before hiding, after hiding and after unhiding again.
void TestSwitches::hideKeepsOtherNames_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("hidden");
    QTest::addColumn<QByteArray>("after"); // empty: .hidden deleted
    QTest::newRow("no list") << QByteArray() << QByteArray("hosts\n") << QByteArray();
    // Other lines are kept byte for byte, even non-UTF-8 ones and CR LF. A missing final newline
    // is added before "hosts" and stays after unhiding.
    QTest::newRow("others kept byte for byte")
        << QByteArray("b\xe9 ad\r\nzz") << QByteArray("b\xe9 ad\r\nzz\nhosts\n")
        << QByteArray("b\xe9 ad\r\nzz\n");
    // A name already listed is not added twice, and unhiding still removes it.
    QTest::newRow("already listed")
        << QByteArray("x\nhosts\ny\n") << QByteArray("x\nhosts\ny\n") << QByteArray("x\ny\n");
    // "hosts" with CR LF counts as listed. Unhiding removes the only line, so the file is deleted.
    QTest::newRow("listed with CRLF")
        << QByteArray("hosts\r\n") << QByteArray("hosts\r\n") << QByteArray();
    // Names are matched as whole lines, so "hosts2" does not count.
    QTest::newRow("hosts2 is another name")
        << QByteArray("hosts2\n") << QByteArray("hosts2\nhosts\n") << QByteArray("hosts2\n");
}

void TestSwitches::hideKeepsOtherNames() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, hidden);
    QFETCH(QByteArray, after);
    SwitchesFixture s;
    if (!before.isEmpty())
        writeFileBytes(s.hiddenList(), before);
    // Hosts is made read-only first, and the check after hiding requires it to be owner-writable.
    QFile::setPermissions(s.f.app.hostsPath(), QFile::ReadOwner);
    s.switches.Switch(6);
    QCOMPARE(readFileBytes(s.hiddenList()), hidden);
    QVERIFY(QFile::permissions(s.f.app.hostsPath()) & QFile::WriteOwner);
    QCOMPARE(s.f.notifier.lastStatus().text, "The hosts file is hidden");
    QCOMPARE(s.f.notifier.lastStatus().icon, int(StatusIcon::Info));
    s.switches.Switch(6);
    // An empty after column means unhiding must leave no .hidden at all.
    QCOMPARE(QFile::exists(s.hiddenList()), !after.isEmpty());
    if (!after.isEmpty())
        QCOMPARE(readFileBytes(s.hiddenList()), after);
    QCOMPARE(s.f.notifier.lastStatus().text, "The hosts file is no longer hidden");
}

// Three ways for the .hidden update to fail. showHelp decides whether a message comes with each
// failure status.
void TestSwitches::hiddenListFailures_data() {
    QTest::addColumn<QString>("broken");
    QTest::addColumn<bool>("showHelp");
    QTest::newRow(".hidden is a folder") << "folder" << true;
    QTest::newRow(".hidden is a dangling link") << "link" << false;
    QTest::newRow("hosts file missing") << "hosts" << true;
}

// The switch and its option keep the new state; the failure names the direction.
void TestSwitches::hiddenListFailures() {
    QFETCH(QString, broken);
    QFETCH(bool, showHelp);
    SwitchesFixture s;
    s.f.options.WriteOption(Option::ShowHelp, showHelp ? "true" : "false");
    if (broken == "folder")
        QDir().mkpath(s.hiddenList());
    else if (broken == "link")
        QFile::link(s.f.app.root() + "nowhere", s.hiddenList());
    else
        QFile::remove(s.f.app.hostsPath());
    // The first toggle fails hiding and the second fails unhiding. Each reports its own operation
    // at Minor priority.
    for (const char* operation : {"[P_Switch[6]_Hide/", "[P_Switch[6]_UnHide/"}) {
        s.f.notifier.clear();
        s.switches.Switch(6);
        QVERIFY2(s.f.notifier.lastStatus().text.startsWith(QLatin1String(operation)),
                 qPrintable(s.f.notifier.lastStatus().text));
        QCOMPARE(s.f.notifier.lastStatus().icon, int(StatusIcon::Error));
        QCOMPARE(s.f.notifier.lastStatus().priority, int(Priority::Minor));
        QCOMPARE(s.f.notifier.messages.size(), showHelp ? 1 : 0);
    }
    // After two toggles the switch is off again, with "false" stored, as the comment above
    // describes.
    QVERIFY(!s.switches.isOn(6));
    QCOMPARE(s.option("HideHostsFile"), "false");
}

// Switch 7 keeps two stored positions, type and time.
void TestSwitches::openOnFailPositions() {
    SwitchesFixture s;
    s.f.options.WriteOption(Option::OpenOnFailedAttemptsType, "1");
    s.f.options.WriteOption(Option::OpenOnFailedAttemptsTime, "1");
    // The provider returns type 2 and time 0, unlike the stored 1 and 1.
    s.switches.setOpenOnFailPositions([] { return std::pair{2, 0}; });
    s.f.options.WriteOption(Option::OpenOnFailedAttempts, "true");
    // Restoring at start keeps the stored positions without asking the provider.
    s.switches.optionsLoaded();
    QVERIFY(s.switches.isOn(7));
    QCOMPARE(s.option("OpenOnFailedAttempts_Type"), "1");
    QCOMPARE(s.option("OpenOnFailedAttempts_Time"), "1");
    s.switches.Switch(7);
    // Turning the switch on takes the provider's positions and stores them: 1/1 becomes 2/0.
    s.switches.Switch(7);
    QCOMPARE(s.option("OpenOnFailedAttempts_Type"), "2");
    QCOMPARE(s.option("OpenOnFailedAttempts_Time"), "0");
    // Turning it off leaves the last stored positions in place.
    s.switches.Switch(7);
    QCOMPARE(s.option("OpenOnFailedAttempts"), "false");
    QCOMPARE(s.option("OpenOnFailedAttempts_Type"), "2");
}

// With a password and Security true, every stored switch comes back on at start.
void TestSwitches::restoreRunsOnActionsInOrder() {
    SwitchesFixture s;
    s.registry.WriteRegistry(kProgramKey, "Password", "record");
    s.registry.WriteRegistry(kProgramKey, "Security", "true");
    for (OptionKey key : {Option::OpenOnStartup, Option::CheckForUpdates, Option::ShowHelp,
                          Option::SaveFailedAttempts, Option::HideHostsFile,
                          Option::OpenOnFailedAttempts, Option::AutoBackup})
        s.f.options.WriteOption(key, "true");
    s.f.options.WriteOption(Option::ShowHelp, "tRue"); // only exactly "true" is on
    QSignalSpy changed(&s.switches, &Switches::switchChanged);
    s.switches.optionsLoaded();
    QList<int> order;
    for (const QVariantList& args : changed)
        order.append(args[0].toInt());
    // Switches come back in number order. Switch 4 is missing because "tRue" is not "true", and 8
    // is never stored, so it is never restored.
    QCOMPARE(order, (QList<int>{1, 2, 3, 5, 6, 7, 9}));
    // Restoring runs the same side effects as switching on: the entry file, the .hidden line and
    // the status.
    QVERIFY(QFile::exists(s.autostartFile()));
    QCOMPARE(readFileBytes(s.hiddenList()), "hosts\n");
    QCOMPARE(s.f.notifier.lastStatus().text, "The hosts file is hidden");
    QCOMPARE(s.registry.ReadRegistry("Security"), "true");
    QVERIFY(!s.switches.isOn(8));
}

QTEST_GUILESS_MAIN(TestSwitches)
#include "test_switches.moc"
