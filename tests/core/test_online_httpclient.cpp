// The shared HTTP client against a scripted server on 127.0.0.1: replies, failures, bounded
// waits, size limits, the queue, progress and downloads into a file.
#include "BlackHolePort.h"
#include "ScriptedHttpServer.h"
#include "TestSupport.h"
#include "online/HttpClient.h"
#include "online/ProgressStrip.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

// These declarations let the QTest data tables and QFETCH carry these enum types as column values.
// HttpFailure is a column in replies_data.
Q_DECLARE_METATYPE(ScriptedHttpServer::Mode)
Q_DECLARE_METATYPE(HttpFailure)

namespace {

using Mode = ScriptedHttpServer::Mode;
// The stall rows use this as the stall timeout. With the default of 30000 ms, a stalled reply
// would outlast the 20000 ms wait in fetch(), which would then return nullopt instead of
// HttpFailure::Stalled.
constexpr int kShortStallMs = 300;

std::optional<HttpResult> fetch(HttpClient& client, const QUrl& url, qint64 maxBytes) {
    std::optional<HttpResult> result;
    // The callback runs later, from the event loop, not inside get(), so the result can only be
    // seen after waiting. The 20000 ms bound turns a request that never calls back into a nullopt
    // failure instead of a hung run.
    client.get(url, maxBytes, nullptr, [&result](const HttpResult& r) { result = r; });
    if (!QTest::qWaitFor([&result] { return result.has_value(); }, 20000))
        return std::nullopt;
    return result;
}

std::optional<HttpResult> fetchInto(HttpClient& client, const QUrl& url, const QString& path,
                                    qint64 maxBytes) {
    std::optional<HttpResult> result;
    // This is the same wait as in fetch(), but the reply goes through download() into the file at
    // path. The HttpResult then reports only the outcome.
    client.download(url, path, maxBytes, nullptr, [&result](const HttpResult& r) { result = r; });
    if (!QTest::qWaitFor([&result] { return result.has_value(); }, 20000))
        return std::nullopt;
    return result;
}

// QDir::Hidden is included and dot entries are excluded. A leftover hidden temporary file beside
// the target is therefore listed and makes the emptiness checks in download fail.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestOnlineHttpClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replies_data();
    void replies();
    void sendsHeadersAndKeepsCookies();
    void connectThatNeverCompletesTimesOut();
    void secondRequestWaitsForTheFirst();
    void progressStrip_data();
    void progressStrip();
    void progressReportsAnnouncedSize();
    void download_data();
    void download();
    void addressThatIsNotHttpFails();
};

// Each row gives a route on the scripted server, the failure kind the client must report and the
// body it must hand back. Every failing row expects an empty body, so bytes received before the
// failure are not passed on.
void TestOnlineHttpClient::replies_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<HttpFailure>("failure");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("whole reply") << QByteArray("/text") << HttpFailure::None
                                 << QByteArray("#HELP=\"https://a.example/\";\r\n");
    QTest::newRow("no announced size")
        << QByteArray("/nolength") << HttpFailure::None << QByteArray("line 1\nline 2\n");
    QTest::newRow("empty reply") << QByteArray("/empty") << HttpFailure::None << QByteArray();
    QTest::newRow("not found") << QByteArray("/missing") << HttpFailure::Status << QByteArray();
    QTest::newRow("server error") << QByteArray("/500") << HttpFailure::Status << QByteArray();
    QTest::newRow("one redirect is followed") << QByteArray("/moved") << HttpFailure::None
                                              << QByteArray("#HELP=\"https://a.example/\";\r\n");
    // /moved-twice leads to /moved and then to /text, which is two hops. The client follows only
    // one, so the second redirect reply is reported as a Status failure with no body.
    QTest::newRow("a second redirect is not")
        << QByteArray("/moved-twice") << HttpFailure::Status << QByteArray();
    QTest::newRow("cut half-way") << QByteArray("/cut") << HttpFailure::Network << QByteArray();
    QTest::newRow("stalls after the head")
        << QByteArray("/stall-body") << HttpFailure::Stalled << QByteArray();
    QTest::newRow("stalls before the head")
        << QByteArray("/stall-head") << HttpFailure::Stalled << QByteArray();
    // Here the refusal has to come from the announced length in the head alone. The reply stalls
    // after the head, so a client that waited for the body would report Stalled instead of
    // TooLarge.
    QTest::newRow("announces more than the limit")
        << QByteArray("/announced-big") << HttpFailure::TooLarge << QByteArray();
    QTest::newRow("sends more than the limit without a size")
        << QByteArray("/big") << HttpFailure::TooLarge << QByteArray();
}

// Every route is set on a fresh server for each row, but only the row's path is fetched.
void TestOnlineHttpClient::replies() {
    QFETCH(QByteArray, path);
    QFETCH(HttpFailure, failure);
    QFETCH(QByteArray, body);

    ScriptedHttpServer server;
    const QByteArray text = "#HELP=\"https://a.example/\";\r\n";
    server.set("/text", ScriptedHttpServer::ok(text));
    server.set("/nolength", ScriptedHttpServer::ok("line 1\nline 2\n", Mode::NoLength));
    server.set("/empty", ScriptedHttpServer::ok(QByteArray()));
    server.set("/500", ScriptedHttpServer::status(500));
    server.set("/moved", ScriptedHttpServer::redirect("/text"));
    server.set("/moved-twice", ScriptedHttpServer::redirect("/moved"));
    // Half of 4000 bytes arrive before the connection drops. The row expects a Network failure and
    // an empty body, so the partial 2000 or so bytes must be discarded.
    server.set("/cut", ScriptedHttpServer::ok(QByteArray(4000, 'x'), Mode::CutHalfway));
    server.set("/stall-body", ScriptedHttpServer::ok(QByteArray(4000, 'x'), Mode::StallAfterHead));
    server.set("/stall-head", ScriptedHttpServer::ok(text, Mode::StallBeforeHead));
    ScriptedHttpServer::Reply announcedBig = ScriptedHttpServer::ok("small");
    // The length is one byte over the limit later passed to fetch(): ReplyLimit::Text + 1 against
    // ReplyLimit::Text.
    announcedBig.announcedLength = ReplyLimit::Text + 1;
    announcedBig.mode = Mode::StallAfterHead; // nothing beyond the head is needed to refuse it
    server.set("/announced-big", announcedBig);
    // Without an announced length, the client only reaches the limit by counting bytes as they
    // arrive. The count passes the limit on the last byte.
    server.set("/big",
               ScriptedHttpServer::ok(QByteArray(ReplyLimit::Text + 1, 'x'), Mode::NoLength));

    HttpClient client;
    client.setStallTimeout(kShortStallMs);
    // path.mid(1) drops the leading slash because server.url() takes a relative name. For example,
    // "/text" becomes "text".
    const std::optional<HttpResult> r =
        fetch(client, server.url(QString::fromLatin1(path.mid(1))), ReplyLimit::Text);
    QVERIFY2(r, "no result");
    QVERIFY2(r->failure == failure, qPrintable(r->errorText));
    QCOMPARE(r->body, body);
    // Whatever the outcome, the client must be idle once its callback has run.
    QVERIFY(!client.busy());
}

// The first reply sets a cookie with Path=/. The head of the second request must carry that cookie
// back, along with fixed request headers.
void TestOnlineHttpClient::sendsHeadersAndKeepsCookies() {
    ScriptedHttpServer server;
    ScriptedHttpServer::Reply first = ScriptedHttpServer::ok("one");
    first.headers.append("Set-Cookie: visit=42; Path=/");
    server.set("/first", first);
    server.set("/second", ScriptedHttpServer::ok("two"));
    HttpClient client;
    QVERIFY(fetch(client, server.url(QStringLiteral("first")), ReplyLimit::Text)->ok());
    QVERIFY(fetch(client, server.url(QStringLiteral("second")), ReplyLimit::Text)->ok());

    // The server records request heads in arrival order, so index 1 is the request for /second.
    QCOMPARE(server.requests.size(), 2);
    const QByteArray head = server.requests[1].head;
    // The request line carries only the path, not the full address.
    QVERIFY(head.startsWith("GET /second HTTP/1.1\r\n"));
    QVERIFY(head.contains(
        "\r\nAccept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"));
    // The Accept and User-Agent values are compared byte for byte, with the CRLF on both sides. A
    // header that is reordered within its line or reworded fails.
    QVERIFY(head.contains("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"));
    QVERIFY(head.contains("\r\nCookie: visit=42\r\n"));
}

void TestOnlineHttpClient::connectThatNeverCompletesTimesOut() {
    BlackHolePort blackHole;
    // A port of 0 means no port could be made whose connection attempts never complete, so the
    // test is skipped rather than failed.
    if (!blackHole.port())
        QSKIP("The system answered every connection request to a full queue; no loopback port "
              "that never connects could be made here.");
    HttpClient client;
    // These are the defaults in milliseconds, checked before they are overridden below.
    QCOMPARE(client.connectTimeout(), 3000);
    QCOMPARE(client.stallTimeout(), 30000);
    client.setConnectTimeout(500);
    client.setStallTimeout(60000); // so only the connect timeout can end it
    // The connect timeout of 500 ms is far below fetch's 20000 ms wait, so the result must arrive
    // and must be ConnectTimeout.
    const std::optional<HttpResult> r =
        fetch(client, QUrl(QStringLiteral("http://127.0.0.1:%1/info.ini").arg(blackHole.port())),
              ReplyLimit::Text);
    QVERIFY2(r, "no result");
    QVERIFY2(r->failure == HttpFailure::ConnectTimeout, qPrintable(r->errorText));
}

// Two gets are issued back to back. The second may only reach the server after the first one's
// callback has run.
void TestOnlineHttpClient::secondRequestWaitsForTheFirst() {
    ScriptedHttpServer server;
    server.set("/slow", ScriptedHttpServer::ok("slow"));
    server.set("/next", ScriptedHttpServer::ok("next"));
    QStringList events;
    // Arrival at the server is logged into the same list as the completions, so the final order
    // interleaves both sides.
    server.onRequest = [&events](const QByteArray& path) {
        events.append(QStringLiteral("request ") + QString::fromLatin1(path));
    };
    HttpClient client;
    // Each callback tags its entry with the path and appends " failed" on error. A failed request
    // therefore breaks the expected list as well.
    auto record = [&events](const QString& what) {
        return [&events, what](const HttpResult& r) {
            events.append(QStringLiteral("done ") + what + (r.ok() ? "" : " failed"));
        };
    };
    client.get(server.url(QStringLiteral("slow")), ReplyLimit::Text, nullptr,
               record(QStringLiteral("/slow")));
    client.get(server.url(QStringLiteral("next")), ReplyLimit::Text, nullptr,
               record(QStringLiteral("/next")));
    QVERIFY(client.busy());
    // Both requests are queued before any event-loop turn, so nothing has reached the server or
    // the callbacks yet.
    QVERIFY(events.isEmpty()); // nothing is answered inside the call
    // The wait is for four events: two server arrivals and two completions.
    QTRY_COMPARE(events.size(), 4);
    // "request /next" after "done /slow" shows that the second request was not sent until the
    // first had finished.
    QCOMPARE(events, QStringList({"request /slow", "done /slow", "request /next", "done /next"}));
}

// The expected widths fit received × 105 / total, rounded down. For example, 500 × 105 / 1000 =
// 52.5 gives 52, and 3 GiB of 4 GiB gives 78.75, which becomes 78. The third argument, 37, is
// returned unchanged when the total is 0 or negative.
void TestOnlineHttpClient::progressStrip_data() {
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("width");
    QTest::newRow("nothing yet") << qint64(0) << qint64(1000) << 0;
    QTest::newRow("half") << qint64(500) << qint64(1000) << 52;
    QTest::newRow("whole") << qint64(1000) << qint64(1000) << 105;
    // The received value 3 << 30 already exceeds the int range, so the arithmetic must stay 64-bit
    // to give 78.
    QTest::newRow("beyond 2 GiB without overflow") << (qint64(3) << 30) << (qint64(4) << 30) << 78;
    QTest::newRow("no size: unchanged") << qint64(500) << qint64(-1) << 37;
    QTest::newRow("zero size: unchanged") << qint64(500) << qint64(0) << 37;
}

void TestOnlineHttpClient::progressStrip() {
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(int, width);
    QCOMPARE(ProgressStrip::width(received, total, 37), width);
}

// When Content-Length is present, the last progress signal must report the full 50000 bytes as
// both received and total. Without it, every signal must give a total of 0 or less.
void TestOnlineHttpClient::progressReportsAnnouncedSize() {
    ScriptedHttpServer server;
    server.set("/sized", ScriptedHttpServer::ok(QByteArray(50000, 'x')));
    server.set("/unsized", ScriptedHttpServer::ok(QByteArray(50000, 'x'), Mode::NoLength));
    HttpClient client;
    QSignalSpy started(&client, &HttpClient::transferStarted);
    QSignalSpy progress(&client, &HttpClient::progress);
    QSignalSpy ended(&client, &HttpClient::transferEnded);

    // One started signal and one ended signal are expected per request, and at least one progress
    // signal for a 50000-byte body.
    QVERIFY(fetch(client, server.url(QStringLiteral("sized")), ReplyLimit::Text)->ok());
    QCOMPARE(started.size(), 1);
    QCOMPARE(ended.size(), 1);
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().at(0).toLongLong(), 50000);
    QCOMPARE(progress.last().at(1).toLongLong(), 50000);

    // Only the progress spy is cleared. started and ended keep counting, so ended reaches 2 after
    // the second request.
    progress.clear();
    QVERIFY(fetch(client, server.url(QStringLiteral("unsized")), ReplyLimit::Text)->ok());
    QCOMPARE(ended.size(), 2);
    for (const QList<QVariant>& p : progress)
        QVERIFY(p.at(1).toLongLong() <= 0);
}

// Only the complete transfer stores a file. Every failure kind must leave the folder empty.
void TestOnlineHttpClient::download_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("stored");
    QTest::newRow("whole file") << QByteArray("/file") << true;
    QTest::newRow("cut half-way") << QByteArray("/cut") << false;
    QTest::newRow("stalled") << QByteArray("/stall") << false;
    QTest::newRow("error status") << QByteArray("/missing") << false;
    QTest::newRow("over the limit") << QByteArray("/big") << false;
}

void TestOnlineHttpClient::download() {
    QFETCH(QByteArray, path);
    QFETCH(bool, stored);
    QByteArray content;
    // The content is 5000 hosts lines of 22 bytes plus the digits of the number (18890 digits in
    // all), giving 128890 bytes.
    for (int i = 0; i < 5000; ++i)
        content += "0.0.0.0 host" + QByteArray::number(i) + ".example\r\n";
    ScriptedHttpServer server;
    server.set("/file", ScriptedHttpServer::ok(content));
    server.set("/cut", ScriptedHttpServer::ok(content, Mode::CutHalfway));
    server.set("/stall", ScriptedHttpServer::ok(content, Mode::StallAfterHead));
    // /big sends no length, so only counting can stop it.
    server.set("/big", ScriptedHttpServer::ok(content, Mode::NoLength));

    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("add-on.txt"));
    HttpClient client;
    client.setStallTimeout(kShortStallMs);
    // For /big the limit is one byte below the content size, 128889, so only the final byte
    // crosses it. The /file row succeeds under ReplyLimit::AddOn, so that limit is at least
    // 128890.
    const qint64 limit = path == "/big" ? content.size() - 1 : ReplyLimit::AddOn;
    const std::optional<HttpResult> r =
        fetchInto(client, server.url(QString::fromLatin1(path.mid(1))), target, limit);
    QVERIFY(r);
    QCOMPARE(r->ok(), stored);
    // A download writes its bytes to the file, never into the result body, whether it succeeds or
    // not.
    QVERIFY(r->body.isEmpty());
    if (stored) {
        QCOMPARE(readFileBytes(target), content);
        // The target is the only file left, so anything written aside while receiving has been
        // removed or renamed into place.
        QCOMPARE(filesIn(folder.path()), QStringList{QStringLiteral("add-on.txt")});
    } else {
        QCOMPARE(filesIn(folder.path()), QStringList()); // no partial file, no temporary
    }
}

// None of these addresses is http or https. Each must fail as BadAddress with an empty body. The
// local file really exists, so a client that read it would return "secret" and fail the body
// check.
void TestOnlineHttpClient::addressThatIsNotHttpFails() {
    HttpClient client;
    QTemporaryDir folder;
    const QString local = folder.filePath(QStringLiteral("secret"));
    writeFileBytes(local, "secret");
    for (const QUrl& url :
         {QUrl(), QUrl::fromLocalFile(local), QUrl(QStringLiteral("data:text/plain,hello"))}) {
        const std::optional<HttpResult> r = fetch(client, url, ReplyLimit::Text);
        QVERIFY(r);
        QVERIFY(r->failure == HttpFailure::BadAddress);
        QVERIFY(r->body.isEmpty());
    }
}

// There is no GUI application object, but the event loop still runs inside qWaitFor and QTRY for
// the asynchronous replies.
QTEST_GUILESS_MAIN(TestOnlineHttpClient)
#include "test_online_httpclient.moc"
