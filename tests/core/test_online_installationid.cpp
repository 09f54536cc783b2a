// The installation id: id.php's first line, stored in the registry value AppId.
#include "ScriptedHttpServer.h"
#include "TestSupport.h"
#include "online/InstallationId.h"
#include "settings/Registry.h"

#include <QSignalSpy>
#include <QTest>

class TestOnlineInstallationId : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storesTheFirstLinesId_data();
    void storesTheFirstLinesId();
    void askedAgainDuringARequest_data();
    void askedAgainDuringARequest();
    void ownClientHasBoundedWaits();
};

// The columns are the HTTP status, the reply body, whether idStored fires and the registry value
// afterwards. Only the first line is read, and the id must sit between its opening quote and the
// closing quote and semicolon. A first line without that form still stores an empty id, while an
// empty body or a non-200 status stores nothing.
void TestOnlineInstallationId::storesTheFirstLinesId_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("id");
    QTest::newRow("id line") << 200 << QByteArray("#ResponseId=\"a1b2c3\";\r\n") << true
                             << "a1b2c3";
    QTest::newRow("later lines ignored")
        << 200 << QByteArray("#ResponseId=\"first\";\n#ResponseId=\"second\";\n") << true
        << "first";
    QTest::newRow("id on the second line: empty id stored")
        << 200 << QByteArray("hello\n#ResponseId=\"late\";\n") << true << "";
    QTest::newRow("no closer: empty id stored")
        << 200 << QByteArray("#ResponseId=\"abc") << true << "";
    QTest::newRow("empty reply: nothing stored") << 200 << QByteArray() << false << "";
    QTest::newRow("error status: nothing stored")
        << 500 << QByteArray("#ResponseId=\"x\";") << false << "";
}

void TestOnlineInstallationId::storesTheFirstLinesId() {
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(bool, stored);
    QFETCH(QString, id);
    CoreFixture f;
    ScriptedHttpServer server;
    ScriptedHttpServer::Reply r = ScriptedHttpServer::ok(reply);
    r.status = status;
    // The route sits under svc/ and ServiceUrl points at svc/, so id.php has to be resolved inside
    // the service folder and not at the server root.
    server.set("/svc/id.php", r);
    f.options.WriteOption(Option::ServiceUrl, server.url(QStringLiteral("svc/")).toString());
    Registry registry(f.ctx, f.app.platform.registryDir);
    InstallationId installationId(f.ctx, registry);
    QSignalSpy storedSpy(&installationId, &InstallationId::idStored);

    installationId.getAppId();
    // The wait is on the client going idle, not on the signal, because some rows never emit
    // idStored.
    QVERIFY(QTest::qWaitFor([&] { return !installationId.client().busy(); }));
    QCOMPARE(storedSpy.size(), stored ? 1 : 0);
    QCOMPARE(registry.ReadRegistry(QStringLiteral("Appid")), id);
    // Neither success nor failure of this request shows a status or opens a message.
    QVERIFY(f.notifier.statuses.isEmpty());
    QVERIFY(f.notifier.messages.isEmpty());
}

// Start-up asks at the first start and again when no id is stored; with requests that do not
// block, the second ask comes while the first is under way.
void TestOnlineInstallationId::askedAgainDuringARequest_data() {
    // The columns are the status of the first reply and how many requests the server sees in
    // total.
    QTest::addColumn<int>("firstStatus");
    QTest::addColumn<int>("requests");
    // When the first request succeeds, the second getAppId made during it sends nothing. When the
    // first fails with 503, exactly one further request follows.
    QTest::newRow("first succeeds: one request") << 200 << 1;
    QTest::newRow("first fails: asked once more") << 503 << 2;
}

void TestOnlineInstallationId::askedAgainDuringARequest() {
    QFETCH(int, firstStatus);
    QFETCH(int, requests);
    CoreFixture f;
    ScriptedHttpServer server;
    ScriptedHttpServer::Reply first = ScriptedHttpServer::ok("#ResponseId=\"one\";");
    first.status = firstStatus;
    // The reply is swapped as each request arrives. While the first request is handled
    // requests.size() is 1 and it gets the row's status, and any later request gets "two".
    server.onRequest = [&server, first](const QByteArray&) {
        server.set("/id.php", server.requests.size() == 1
                                  ? first
                                  : ScriptedHttpServer::ok("#ResponseId=\"two\";"));
    };
    // The service root is used here, so id.php is requested at the top level.
    f.options.WriteOption(Option::ServiceUrl, server.url().toString());
    Registry registry(f.ctx, f.app.platform.registryDir);
    InstallationId installationId(f.ctx, registry);

    // The second call comes while the first request is still under way, as at start-up.
    installationId.getAppId();
    installationId.getAppId();
    QVERIFY(QTest::qWaitFor([&] { return !installationId.client().busy(); }));
    // A follow-up request started from the first one's completion would make the client busy
    // again. The short pause lets that show before busy is checked a second time.
    QTest::qWait(50); // a second request would have been queued by now
    QVERIFY(!installationId.client().busy());
    QCOMPARE(server.requests.size(), requests);
    // "two" can only be stored if a second request happened.
    QCOMPARE(registry.ReadRegistry(QStringLiteral("AppId")),
             requests == 1 ? QStringLiteral("one") : QStringLiteral("two"));
}

// InstallationId uses its own client, which must carry the same bounded defaults of 3000 ms to
// connect and 30000 ms between bytes.
void TestOnlineInstallationId::ownClientHasBoundedWaits() {
    CoreFixture f;
    ScriptedHttpServer server;
    server.set("/id.php", ScriptedHttpServer::ok("x", ScriptedHttpServer::Mode::StallBeforeHead));
    f.options.WriteOption(Option::ServiceUrl, server.url().toString());
    Registry registry(f.ctx, f.app.platform.registryDir);
    InstallationId installationId(f.ctx, registry);
    QCOMPARE(installationId.client().connectTimeout(), 3000);
    QCOMPARE(installationId.client().stallTimeout(), 30000);

    // With the default of 30000 ms, the stalled reply would outlast qWaitFor's default 5000 ms
    // wait. At 300 ms it fails in time.
    installationId.client().setStallTimeout(300);
    QSignalSpy storedSpy(&installationId, &InstallationId::idStored);
    installationId.getAppId();
    QVERIFY(QTest::qWaitFor([&] { return !installationId.client().busy(); }));
    // A reply that stalls before its head stores nothing and emits no signal.
    QCOMPARE(storedSpy.size(), 0);
}

QTEST_GUILESS_MAIN(TestOnlineInstallationId)
#include "test_online_installationid.moc"
