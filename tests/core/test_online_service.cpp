// The reference web service (tarnwick-service) on 127.0.0.1, serving the published service
// folder, fetched through the program's own client and read by its own readers.
#include "TestSupport.h"
#include "online/AddOnCatalogue.h"
#include "online/AddOns.h"
#include "online/HttpClient.h"
#include "online/ServiceInfo.h"
#include "online/ServiceInfoFile.h"
#include "online/ServiceValues.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

// The real service on a free loopback port.
class RunningService {
public:
    explicit RunningService(const QString& root = QStringLiteral(TARNWICK_SERVICE_ROOT)) {
        m_process.start(QStringLiteral(TARNWICK_SERVICE_EXE),
                        {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                         QStringLiteral("--root"), root});
        if (!m_process.waitForStarted(5000))
            return;
        // Each wait is bounded to 5 s. The loop ends when a whole line is available or the process
        // stops.
        while (!m_process.canReadLine() && m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(5000);
        const QString line = QString::fromUtf8(m_process.readLine());
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("(http://\\S+)")).match(line);
        if (m.hasMatch())
            m_url = m.captured(1);
    }
    // Stopping the process here keeps one test's service from holding its port or running into the
    // next test.
    ~RunningService() {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    QString url() const { return m_url; }
    quint16 port() const { return QUrl(m_url).port(); }
    // readAllStandardError drains the pipe, so output is added to m_log and the whole log is split
    // each time. Earlier lines keep their indexes across calls.
    QStringList logLines() {
        m_log += QString::fromUtf8(m_process.readAllStandardError());
        return m_log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QProcess m_process;
    QString m_url;
    QString m_log;
};

// This matches the helper in the HTTP client tests: the result is nullopt if no callback arrives
// within 20000 ms.
std::optional<HttpResult> fetch(HttpClient& client, const QUrl& url, qint64 maxBytes) {
    std::optional<HttpResult> result;
    client.get(url, maxBytes, nullptr, [&result](const HttpResult& r) { result = r; });
    if (!QTest::qWaitFor([&result] { return result.has_value(); }, 20000))
        return std::nullopt;
    return result;
}

// The status line of a request sent byte for byte (the client would tidy the path).
QByteArray rawStatusLine(quint16 port, const QByteArray& requestLine) {
    // A raw socket lets paths such as "/../x" or "/%2e%2e/x" reach the server exactly as written.
    // An empty return means the connection failed.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return QByteArray();
    // A Host header is added because HTTP/1.1 requests need one, and the blank line ends the head.
    socket.write(requestLine + "\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray reply;
    // Reading stops at the first CRLF or after 5 s without data. Only the text before that CRLF,
    // such as "HTTP/1.1 403 …", is returned.
    while (!reply.contains("\r\n") && socket.waitForReadyRead(5000))
        reply += socket.readAll();
    return reply.left(reply.indexOf("\r\n"));
}

// A hosts fragment: comments, empty lines and "address name" lines only.
bool isHostsFragment(const QByteArray& bytes, QString* why) {
    const QRegularExpression entry(QStringLiteral("^0\\.0\\.0\\.0 ([a-z0-9-]+\\.)+[a-z]{2,}$"));
    const TextLines lines = TextLines::fromBytes(bytes);
    // An empty body or a first line not starting with "# " fails. In either case *why gets the
    // reason, so the caller must pass a non-null pointer.
    if (lines.isEmpty() || !lines.at(0).startsWith("# "))
        return *why = QStringLiteral("no comment header"), false;
    // Empty lines and lines starting with "#" are skipped. The first other line that does not
    // match is copied into *why.
    for (QByteArrayView line : lines.lines()) {
        if (line.isEmpty() || line.startsWith("#"))
            continue;
        if (!entry.match(QString::fromUtf8(line)).hasMatch())
            return *why = QString::fromUtf8(line), false;
    }
    return true;
}

} // namespace

class TestOnlineService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void servesTheServiceFolder();
    void idIsFreshForEachRequest();
    void everyAddOnIsAHostsFragment();
    void serviceInformationAppliedEndToEnd();
    void refusesPathsThatLeaveTheFolder_data();
    void refusesPathsThatLeaveTheFolder();
    void refusesSymbolicLinksOutOfTheFolder();
    void listensOnLoopbackByDefault();
};

// Four fetches go through the program's client: info.ini, the advert picture it names, the add-on
// list and a missing file. Bodies are compared with the files in the service root, and the server
// log is checked afterwards.
void TestOnlineService::servesTheServiceFolder() {
    RunningService service;
    QVERIFY(!service.url().isEmpty());
    QVERIFY(service.url().startsWith(QStringLiteral("http://127.0.0.1:")));
    HttpClient client;

    std::optional<HttpResult> info =
        fetch(client, serviceUrl(service.url(), QStringLiteral("info.ini")), ReplyLimit::Text);
    QVERIFY(info && info->ok());
    QCOMPARE(info->body, readFileBytes(QStringLiteral(TARNWICK_SERVICE_ROOT "/info.ini")));
    const ServiceInfoFile parsed = readServiceInfo(TextLines::fromBytes(info->body));
    // Six links are expected, one for each link key.
    QCOMPARE(parsed.links.size(), 6); // every link key, each a web address
    QVERIFY(!parsed.version.isEmpty() && !parsed.subVersion.isEmpty());
    QVERIFY(parsed.advertId && parsed.advertLink && isServiceLink(*parsed.advertLink));
    QCOMPARE(parsed.messages.size(), 1);

    // The picture's name is taken from the parsed advert id plus ".png", so it only resolves if
    // info.ini and the folder agree.
    std::optional<HttpResult> picture =
        fetch(client, serviceUrl(service.url(), *parsed.advertId + QStringLiteral(".png")),
              ReplyLimit::Picture);
    QVERIFY(picture && picture->ok());
    // The body must start with the PNG file signature.
    QVERIFY(picture->body.startsWith("\x89PNG\r\n\x1a\n"));

    std::optional<HttpResult> list = fetch(
        client, serviceUrl(service.url(), QStringLiteral("add-ons/list.dat")), ReplyLimit::Text);
    QVERIFY(list && list->ok());
    const AddOnCatalogue catalogue = readAddOnCatalogue(TextLines::fromBytes(list->body));
    QVERIFY(catalogue.featured);
    QVERIFY(catalogue.listed.size() >= 4);
    // The count in the list includes the featured entry, hence the listed size plus 1.
    QCOMPARE(catalogue.listed.size() + 1, catalogue.count);

    std::optional<HttpResult> missing =
        fetch(client, serviceUrl(service.url(), QStringLiteral("nothing.ini")), ReplyLimit::Text);
    // A 404 is reported as a Status failure that keeps the numeric status.
    QVERIFY(missing && missing->failure == HttpFailure::Status && missing->status == 404);

    // One log line per request.
    QTRY_COMPARE(service.logLines().size(), 4);
    // Log lines follow request order: index 0 is the info.ini request and index 3 is the missing
    // file. Each line holds the quoted method and path and then the status.
    QVERIFY(service.logLines()[0].contains(QStringLiteral("\"GET /info.ini\" 200")));
    QVERIFY(service.logLines()[3].contains(QStringLiteral("\"GET /nothing.ini\" 404")));
}

// Each reply's first line must hold 32 lowercase hex digits, and two requests must not get the
// same line.
void TestOnlineService::idIsFreshForEachRequest() {
    RunningService service;
    QVERIFY(!service.url().isEmpty());
    HttpClient client;
    QStringList ids;
    for (int i = 0; i < 2; ++i) {
        std::optional<HttpResult> r =
            fetch(client, serviceUrl(service.url(), QStringLiteral("id.php")), ReplyLimit::Text);
        QVERIFY(r && r->ok());
        const TextLines lines = TextLines::fromBytes(r->body);
        QVERIFY(QRegularExpression(QStringLiteral("^#ResponseId=\"[0-9a-f]{32}\";$"))
                    .match(QString::fromUtf8(lines.at(0)))
                    .hasMatch());
        ids << QString::fromUtf8(lines.at(0));
    }
    QVERIFY(ids[0] != ids[1]);
}

// The catalogue is loaded through AddOns, then each entry is downloaded in turn and checked three
// ways. It must be marked downloaded, it must be byte-identical to the service file and it must be
// a hosts fragment.
void TestOnlineService::everyAddOnIsAHostsFragment() {
    RunningService service;
    QVERIFY(!service.url().isEmpty());
    CoreFixture f;
    f.options.WriteOption(Option::ServiceUrl, service.url());
    HttpClient client;
    AddOns addOns(f.ctx, client);
    addOns.downloadAddOns();
    QTRY_VERIFY(addOns.AddOnsLoaded());

    QList<AddOnRecord> all = addOns.catalogue().listed;
    // The featured entry is checked along with the listed ones. It is dereferenced without a
    // check, relying on the catalogue having one.
    all.prepend(*addOns.catalogue().featured);
    QVERIFY(all.size() >= 5);
    for (const AddOnRecord& r : all) {
        QVERIFY2(r.downloadable(), qPrintable(r.fileName));
        QVERIFY(!r.title.isEmpty() && !r.description.isEmpty() && !r.author.isEmpty());
        addOns.download(r);
        // The next download starts only after this one has finished on the client.
        QTRY_VERIFY(!client.busy());
        QVERIFY2(addOns.isDownloaded(r), qPrintable(r.fileName));
        const QByteArray bytes = readFileBytes(addOns.downloadedPath(r));
        QCOMPARE(bytes,
                 readFileBytes(QStringLiteral(TARNWICK_SERVICE_ROOT "/add-ons/") + r.fileName));
        QString why;
        QVERIFY2(isHostsFragment(bytes, &why), qPrintable(r.fileName + QStringLiteral(": ") + why));
    }
}

// start() has to apply the real info.ini. That means one advertReady with the picture stored as
// res/<id>.png under the application folder, Ad set to "true", seven link options that each pass
// isServiceLink, and one message.
void TestOnlineService::serviceInformationAppliedEndToEnd() {
    RunningService service;
    QVERIFY(!service.url().isEmpty());
    CoreFixture f;
    f.options.WriteOption(Option::ServiceUrl, service.url());
    HttpClient client;
    ServiceInfo info(f.ctx, client);
    QSignalSpy ready(&info, &ServiceInfo::advertReady);
    info.start();
    QTRY_COMPARE(ready.size(), 1);
    const QString id = f.options.ReadOption(Option::AdId);
    QCOMPARE(ready[0][0].toString(), f.app.bin(QStringLiteral("res/") + id + ".png"));
    QCOMPARE(f.options.ReadOption(Option::Ad), QStringLiteral("true"));
    for (OptionKey key : {Option::Help, Option::Wordpress, Option::Feedback, Option::Donate,
                          Option::MoreLanguages, Option::HostsAddOn, Option::AdLink})
        QVERIFY2(isServiceLink(f.options.ReadOption(key)), key.name);
    QCOMPARE(f.notifier.messages.size(), 1);
}

// Each row is a raw request line and the status text expected first on the reply. Anything that
// would reach outside the root gets 403, including percent-encoded dots or slashes and a target
// without a leading slash. A method other than GET gets 405, a folder gets 404, and dot segments
// that stay inside get 200.
void TestOnlineService::refusesPathsThatLeaveTheFolder_data() {
    QTest::addColumn<QByteArray>("requestLine");
    QTest::addColumn<QByteArray>("status");
    QTest::newRow("parent") << QByteArray("GET /../CMakeLists.txt HTTP/1.1") << QByteArray("403");
    QTest::newRow("parent below a folder")
        << QByteArray("GET /add-ons/../../CMakeLists.txt HTTP/1.1") << QByteArray("403");
    QTest::newRow("encoded parent")
        << QByteArray("GET /%2e%2e/CMakeLists.txt HTTP/1.1") << QByteArray("403");
    QTest::newRow("encoded slash")
        << QByteArray("GET /add-ons%2f..%2f..%2fCMakeLists.txt HTTP/1.1") << QByteArray("403");
    QTest::newRow("not a path") << QByteArray("GET CMakeLists.txt HTTP/1.1") << QByteArray("403");
    QTest::newRow("only reads") << QByteArray("PUT /info.ini HTTP/1.1") << QByteArray("405");
    QTest::newRow("a folder is not listed")
        << QByteArray("GET /add-ons/ HTTP/1.1") << QByteArray("404");
    QTest::newRow("dot segments inside the folder")
        << QByteArray("GET /./add-ons/./list.dat HTTP/1.1") << QByteArray("200");
}

void TestOnlineService::refusesPathsThatLeaveTheFolder() {
    QFETCH(QByteArray, requestLine);
    QFETCH(QByteArray, status);
    RunningService service;
    QVERIFY(service.port());
    // The raw socket is used because the client would tidy these paths before sending.
    const QByteArray line = rawStatusLine(service.port(), requestLine);
    // The trailing space makes the status match as a whole code.
    QVERIFY2(line.startsWith("HTTP/1.1 " + status + " "), line.constData());
}

// The served root holds a real file and two symbolic links that point outside it, one to a file
// and one to a folder. Only the real file may be served. Reaching the file through either link
// must give 403.
void TestOnlineService::refusesSymbolicLinksOutOfTheFolder() {
    QTemporaryDir outside;
    writeFileBytes(outside.filePath(QStringLiteral("secret.txt")), "secret");
    QTemporaryDir root;
    writeFileBytes(root.filePath(QStringLiteral("info.ini")), "#HELP=\"https://h.example/\";");
    QVERIFY(QFile::link(outside.filePath(QStringLiteral("secret.txt")),
                        root.filePath(QStringLiteral("link.txt"))));
    // This is a link to a whole folder, so a file beneath it is refused as well, not just the link
    // itself.
    QVERIFY(QFile::link(outside.path(), root.filePath(QStringLiteral("folder"))));
    RunningService service(root.path());
    QVERIFY(service.port());
    QVERIFY(rawStatusLine(service.port(), "GET /info.ini HTTP/1.1").startsWith("HTTP/1.1 200 "));
    QVERIFY(rawStatusLine(service.port(), "GET /link.txt HTTP/1.1").startsWith("HTTP/1.1 403 "));
    QVERIFY(rawStatusLine(service.port(), "GET /folder/secret.txt HTTP/1.1")
                .startsWith("HTTP/1.1 403 "));
}

void TestOnlineService::listensOnLoopbackByDefault() {
    // Without --listen it serves 127.0.0.1:8080, or says why it cannot.
    QProcess process;
    process.start(QStringLiteral(TARNWICK_SERVICE_EXE),
                  {QStringLiteral("--root"), QStringLiteral(TARNWICK_SERVICE_ROOT)});
    QVERIFY(process.waitForStarted(5000));
    // The wait is for a complete line or for the process to stop. Both streams are then combined,
    // because the address or the reason it could not listen may appear on either one.
    QTRY_VERIFY(process.canReadLine() || process.state() != QProcess::Running);
    const QString said =
        QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    process.terminate();
    process.waitForFinished(5000);
    QVERIFY2(said.contains(QStringLiteral("127.0.0.1:8080")), qPrintable(said));
}

QTEST_GUILESS_MAIN(TestOnlineService)
#include "test_online_service.moc"
