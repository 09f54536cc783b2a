// The machine-wide value store and the reports of its three operations.
#include "TestSupport.h"
#include "settings/Registry.h"

#include <QDir>
#include <QTest>

class TestRegistry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readOnFreshSystemCreatesEmptyKey();
    void writeThenRead_data();
    void writeThenRead();
    void nonTextValueReportsReadFailure();
    void failedWriteReportsWithPriority4_data();
    void failedWriteReportsWithPriority4();
    void deleteMissingIsSilent();
    void deleteRemovesOneValue();
};

void TestRegistry::readOnFreshSystemCreatesEmptyKey() {
    CoreFixture f;
    Registry registry(f.ctx, f.app.platform.registryDir);
    QCOMPARE(registry.ReadRegistry(QStringLiteral("Security")), QString());
    QVERIFY(QFile::exists(registry.store().keyFile(kProgramKey)));
    QVERIFY(f.notifier.statuses.isEmpty());
    QFileInfo info(registry.store().keyFile(kProgramKey));
    QCOMPARE(int(info.permissions() & 0x7777),
             int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser));
}

void TestRegistry::writeThenRead_data() {
    QTest::addColumn<QString>("writeKey");
    QTest::addColumn<QString>("writeName");
    QTest::addColumn<QString>("readName");
    QTest::newRow("same spelling") << "SOFTWARE\\Tarnwick"
                                   << "AppId"
                                   << "AppId";
    QTest::newRow("name case ignored") << "SOFTWARE\\Tarnwick\\"
                                       << "AppId"
                                       << "Appid";
    QTest::newRow("key case ignored") << "software\\tarnwick"
                                      << "Security"
                                      << "SECURITY";
}

void TestRegistry::writeThenRead() {
    QFETCH(QString, writeKey);
    QFETCH(QString, writeName);
    QFETCH(QString, readName);
    CoreFixture f;
    Registry registry(f.ctx, f.app.platform.registryDir);
    const QString value = QStringLiteral("v=1;\t\"quoted\" \u00e9\nsecond line");
    registry.WriteRegistry(writeKey, writeName, value);
    QCOMPARE(registry.ReadRegistry(readName), value);
    registry.WriteRegistry(writeKey, readName, QStringLiteral("replaced"));
    QCOMPARE(registry.ReadRegistry(writeName), QStringLiteral("replaced"));
    QVERIFY(f.notifier.statuses.isEmpty());
}

void TestRegistry::nonTextValueReportsReadFailure() {
    CoreFixture f;
    f.options.WriteOption(QStringLiteral("ShowHelp"), QStringLiteral("true"));
    f.options.WriteOption(QStringLiteral("Help"), QStringLiteral("https://help.invalid/"));
    Registry registry(f.ctx, f.app.platform.registryDir);
    QVERIFY(!registry.store().write(kProgramKey, QStringLiteral("Password"), QStringLiteral("7"),
                                    "dword"));
    QCOMPARE(registry.ReadRegistry(QStringLiteral("Password")), QString());
    QCOMPARE(f.notifier.statuses.size(), 1);
    QCOMPARE(f.notifier.lastStatus().text,
             QStringLiteral("[P_ReadRegistry/ERegistryException] Error Invalid data type for "
                            "value \"Password\"."));
    QCOMPARE(f.notifier.lastStatus().icon, int(StatusIcon::Error));
    QCOMPARE(f.notifier.lastStatus().priority, 3);
    QCOMPARE(f.notifier.messages.size(), 1);
    QCOMPARE(f.notifier.messages[0].text, f.translator.LoadTranslation(QStringLiteral("ReadMore")));
    QCOMPARE(f.notifier.messages[0].link, QStringLiteral("https://help.invalid/"));
}

void TestRegistry::failedWriteReportsWithPriority4_data() {
    QTest::addColumn<bool>("showHelp");
    QTest::newRow("help on") << true;
    QTest::newRow("help off") << false;
}

void TestRegistry::failedWriteReportsWithPriority4() {
    QFETCH(bool, showHelp);
    CoreFixture f;
    f.options.WriteOption(QStringLiteral("ShowHelp"),
                          showHelp ? QStringLiteral("true") : QStringLiteral("false"));
    // A store folder below a plain file can never be created, not even by root.
    const QString blocker = f.app.root() + QStringLiteral("plain-file");
    writeFileBytes(blocker, "x");
    Registry registry(f.ctx, blocker + QStringLiteral("/registry"));
    registry.WriteRegistry(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"),
                           QStringLiteral("Tarnwick"), QStringLiteral("/opt/tarnwick/tarnwick"));
    QCOMPARE(f.notifier.statuses.size(), 1);
    QCOMPARE(f.notifier.lastStatus().text,
             QStringLiteral("[P_WriteOutsideRegistry/ERegistryException] ") +
                 f.translator.LoadTranslation(QStringLiteral("ERegistryException")));
    QCOMPARE(f.notifier.lastStatus().priority, 4);
    QCOMPARE(f.notifier.messages.size(), showHelp ? 1 : 0);
    if (showHelp)
        QCOMPARE(f.notifier.messages[0].text,
                 f.translator.LoadTranslation(QStringLiteral("ERegistryException_More")));
}

void TestRegistry::deleteMissingIsSilent() {
    CoreFixture f;
    Registry registry(f.ctx, f.app.platform.registryDir);
    registry.DeleteRegistryKey(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"),
                               QStringLiteral("Tarnwick"));
    registry.WriteRegistry(kProgramKey, QStringLiteral("AppId"), QStringLiteral("1"));
    registry.DeleteRegistryKey(kProgramKey, QStringLiteral("Missing"));
    QVERIFY(f.notifier.statuses.isEmpty());
    QVERIFY(!QFile::exists(registry.store().keyFile(
        QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"))));
}

void TestRegistry::deleteRemovesOneValue() {
    CoreFixture f;
    Registry registry(f.ctx, f.app.platform.registryDir);
    registry.WriteRegistry(kProgramKey, QStringLiteral("AppId"), QStringLiteral("1"));
    registry.WriteRegistry(kProgramKey, QStringLiteral("Security"), QStringLiteral("true"));
    registry.DeleteRegistryKey(kProgramKey, QStringLiteral("APPID"));
    QCOMPARE(registry.ReadRegistry(QStringLiteral("AppId")), QString());
    QCOMPARE(registry.ReadRegistry(QStringLiteral("Security")), QStringLiteral("true"));
}

QTEST_GUILESS_MAIN(TestRegistry)
#include "test_registry.moc"
