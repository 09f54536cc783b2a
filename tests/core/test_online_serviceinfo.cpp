// Service information (info.ini) applied to the options, the notifications and the advert, and
// the checks on values that come from the service.
#include "ScriptedHttpServer.h"
#include "TestSupport.h"
#include "online/HttpClient.h"
#include "online/ServiceInfo.h"
#include "online/ServiceInfoFile.h"
#include "online/ServiceValues.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

namespace {

// These are the eight leading bytes of a PNG followed by 100 filler bytes. The advert tests
// compare stored pictures with this value byte for byte.
const QByteArray kPng = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, 'p');

// The service information of one reply, applied to a fresh application folder.
struct InfoRun {
    // /ad_1.png is served for every run, so the request list shows whether the advert picture was
    // asked for. ServiceUrl points at the server root.
    explicit InfoRun(const QByteArray& reply) {
        server.set("/info.ini", ScriptedHttpServer::ok(reply));
        server.set("/ad_1.png", ScriptedHttpServer::ok(kPng));
        f.options.WriteOption(Option::ServiceUrl, server.url().toString());
    }
    // Runs the request; true when the reply was applied.
    bool run() {
        // The spy exists before the request starts, so even an early finished is counted. run()
        // returns true only if the client went idle within 10 s and finished fired exactly once,
        // and a failed or empty reply does not emit finished.
        QSignalSpy finished(&info, &ServiceInfo::finished);
        info.getOnlineInfo();
        return QTest::qWaitFor([&] { return !client.busy(); }, 10000) && finished.size() == 1;
    }
    // These are the request paths in arrival order, used to see which files were fetched.
    QList<QByteArray> paths() const {
        QList<QByteArray> p;
        for (const ScriptedHttpServer::Request& r : server.requests)
            p.append(r.path);
        return p;
    }
    // Only statuses matching the new-version notice in priority 5, the Update icon and the exact
    // text are counted. Each comparison adds 0 or 1.
    int notices() const {
        int n = 0;
        for (const RecordingNotifier::Status& s : f.notifier.statuses)
            n += s.priority == 5 && s.icon == int(StatusIcon::Update) &&
                 s.text == QStringLiteral("A new version is available:");
        return n;
    }

    // Members are built in declaration order. f and client must exist before info, which takes
    // f.ctx and client, so these lines must not be reordered.
    CoreFixture f;
    ScriptedHttpServer server;
    HttpClient client;
    ServiceInfo info{f.ctx, client};
};

} // namespace

class TestOnlineServiceInfo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void serviceLinks_data();
    void serviceLinks();
    void bareFileNames_data();
    void bareFileNames();
    void serviceAddresses();

    void linksAreStoredAsOptions_data();
    void linksAreStoredAsOptions();
    void failedOrEmptyReplyChangesNothing_data();
    void failedOrEmptyReplyChangesNothing();
    void newVersionNotice_data();
    void newVersionNotice();
    void messages_data();
    void messages();
    void advert_data();
    void advert();
    void storedPictureIsNotFetchedAgain();
    void failedPictureLeavesNoFile();
    void storedAdvertAtStartWhileChecksAreOff();
    void startShowsGatheringText();
};

// Only http or https, in any letter case, with a host and no space inside is accepted. Everything
// else, including the word NoLink and the empty string, is refused.
void TestOnlineServiceInfo::serviceLinks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("https") << "https://tarnwick.example/help/" << true;
    QTest::newRow("http with port and query") << "http://127.0.0.1:8080/a?b=c" << true;
    QTest::newRow("scheme in capitals") << "HTTPS://tarnwick.example/" << true;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("a program") << "/usr/bin/xterm" << false;
    QTest::newRow("windows program") << "C:\\Windows\\calc.exe" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("other scheme") << "ftp://tarnwick.example/" << false;
    QTest::newRow("no host") << "http:///etc/passwd" << false;
    QTest::newRow("relative") << "help.html" << false;
    QTest::newRow("NoLink") << "NoLink" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("space inside") << "https://tarnwick.example/a b" << false;
}

void TestOnlineServiceInfo::serviceLinks() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(isServiceLink(text), accepted);
    // A refused text comes back as "NoLink", and an accepted one comes back unchanged.
    QCOMPARE(serviceLinkOrNoLink(text), accepted ? text : QStringLiteral("NoLink"));
}

// A name is accepted unless it is empty, "." or "..", or contains a slash, a backslash or a colon.
// A leading dot is allowed.
void TestOnlineServiceInfo::bareFileNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "ads-and-tracking.txt" << true;
    QTest::newRow("advert id") << "ad_2024.1" << true;
    QTest::newRow("hidden name") << ".hosts" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("slash") << "../options.ini" << false;
    QTest::newRow("absolute") << "/etc/hosts" << false;
    QTest::newRow("backslash") << "..\\options.ini" << false;
    QTest::newRow("colon") << "C:evil" << false;
}

void TestOnlineServiceInfo::bareFileNames() {
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QCOMPARE(isBareFileName(name), accepted);
}

// A missing trailing slash on the base is supplied, so "…/svc" and "id.php" give "…/svc/id.php".
// urlPathPiece percent-encodes space, #, ? and %, so "a b#?%.txt" stays one path segment. An empty
// base or a file: base gives an invalid address.
void TestOnlineServiceInfo::serviceAddresses() {
    QCOMPARE(serviceUrl(QStringLiteral("http://127.0.0.1:81/svc/"), QStringLiteral("info.ini")),
             QUrl(QStringLiteral("http://127.0.0.1:81/svc/info.ini")));
    QCOMPARE(serviceUrl(QStringLiteral("http://127.0.0.1:81/svc"), QStringLiteral("id.php")),
             QUrl(QStringLiteral("http://127.0.0.1:81/svc/id.php")));
    QCOMPARE(serviceUrl(QStringLiteral("http://h.example/"),
                        QStringLiteral("add-ons/") + urlPathPiece(QStringLiteral("a b#?%.txt")))
                 .toString(QUrl::FullyEncoded),
             QStringLiteral("http://h.example/add-ons/a%20b%23%3F%25.txt"));
    QVERIFY(!serviceUrl(QString(), QStringLiteral("info.ini")).isValid());
    QVERIFY(!serviceUrl(QStringLiteral("file:///srv/"), QStringLiteral("info.ini")).isValid());
}

// Each row is a reply, an option name and the value stored afterwards. An empty value means the
// option is left empty: a refused link is not stored at all, not even as NoLink. The last matching
// line wins, a key may appear anywhere in its line, and LF-only or CR-only line ends are read too.
void TestOnlineServiceInfo::linksAreStoredAsOptions_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("value");
    QTest::newRow("help") << QByteArray("#HELP=\"https://h.example/help\";") << "Help"
                          << "https://h.example/help";
    QTest::newRow("a later help line wins")
        << QByteArray("#HELP=\"https://h.example/1\";\r\nnote\r\n#HELP=\"https://h.example/2\";")
        << "Help"
        << "https://h.example/2";
    QTest::newRow("key anywhere in the line")
        << QByteArray("x #WORDPRESS=\"https://blog.example/\"; y") << "Wordpress"
        << "https://blog.example/";
    QTest::newRow("feedback, LF only")
        << QByteArray("#VERSION=\"1.0\";\n#FEEDBACK=\"https://f.example/\";\n") << "Feedback"
        << "https://f.example/";
    QTest::newRow("donate, CR only")
        << QByteArray("#VERSION=\"1.0\";\r#DONATE=\"https://d.example/\";\r") << "Donate"
        << "https://d.example/";
    QTest::newRow("more languages")
        << QByteArray("#MORE_LANGUAGES=\"https://l.example/\";") << "MoreLanguages"
        << "https://l.example/";
    QTest::newRow("send-an-add-on link, one key form")
        << QByteArray("#HOSTS_ADDONS=\"https://s.example/\";") << "HostsAddOn"
        << "https://s.example/";
    QTest::newRow("a local file is not stored")
        << QByteArray("#HELP=\"file:///etc/shadow\";") << "Help"
        << "";
    QTest::newRow("a program is not stored")
        << QByteArray("#DONATE=\"/usr/bin/xterm\";") << "Donate"
        << "";
    QTest::newRow("a missing closer stores nothing")
        << QByteArray("#HELP=\"https://h.example/") << "Help"
        << "";
    // The advert link is stored under AdLink from the AD_URL line.
    QTest::newRow("advert id and link")
        << QByteArray("#AD_ID=\"ad_1\";\r\n#AD_URL=\"https://ad.example/\";") << "AdLink"
        << "https://ad.example/";
}

void TestOnlineServiceInfo::linksAreStoredAsOptions() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, option);
    QFETCH(QString, value);
    InfoRun run(reply);
    QVERIFY(run.run());
    // The option is read by name, so the row's text must match the option's stored name.
    QCOMPARE(run.f.options.ReadOption(option), value);
    QVERIFY(run.f.notifier.messages.isEmpty());
    // None of these replies opens a message or raises the new-version notice.
    QCOMPARE(run.notices(), 0);
}

// With a 404 or 500 status, the valid HELP body is ignored. A 200 reply with no body changes
// nothing either.
void TestOnlineServiceInfo::failedOrEmptyReplyChangesNothing_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("not found") << 404 << QByteArray("#HELP=\"https://h.example/\";");
    QTest::newRow("server error") << 500 << QByteArray("#HELP=\"https://h.example/\";");
    QTest::newRow("empty reply") << 200 << QByteArray();
}

void TestOnlineServiceInfo::failedOrEmptyReplyChangesNothing() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    // The constructor's route is replaced at once, so the row's status and body are what get
    // served.
    InfoRun run("");
    ScriptedHttpServer::Reply reply = ScriptedHttpServer::ok(body);
    reply.status = status;
    run.server.set("/info.ini", reply);
    // The whole options text is compared before and after, so even a partial write would fail.
    const TextLines before = run.f.options.lines();
    QVERIFY(!run.run());
    QVERIFY(run.f.options.lines() == before);
    QVERIFY(run.f.notifier.statuses.isEmpty());
    QVERIFY(run.f.notifier.messages.isEmpty());
}

// Versions are compared as text, not numbers. Because '1' sorts before '9', "10" is not newer than
// "9" but "9" is newer than "10". The sub-version decides only when versions are equal, "1.0.1" is
// newer than "1.0", and a SUBVERSION line alone counts as no version.
void TestOnlineServiceInfo::newVersionNotice_data() {
    QTest::addColumn<QString>("localVersion");
    QTest::addColumn<QString>("localSub");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("notices");
    QTest::newRow("same versions")
        << "1.0"
        << "3" << QByteArray("#VERSION=\"1.0\";\n#SUBVERSION=\"3\";") << 0;
    QTest::newRow("same version, greater sub-version")
        << "1.0"
        << "3" << QByteArray("#VERSION=\"1.0\";\n#SUBVERSION=\"4\";") << 1;
    QTest::newRow("greater version, smaller sub-version")
        << "1.0"
        << "3" << QByteArray("#VERSION=\"1.1\";\n#SUBVERSION=\"0\";") << 1;
    QTest::newRow("greater sub-version of an older version")
        << "1.1"
        << "3" << QByteArray("#VERSION=\"1.0\";\n#SUBVERSION=\"9\";") << 0;
    QTest::newRow("10 is not newer than 9 (text)") << "9"
                                                   << "0" << QByteArray("#VERSION=\"10\";") << 0;
    QTest::newRow("9 is newer than 10 (text)") << "10"
                                               << "0" << QByteArray("#VERSION=\"9\";") << 1;
    QTest::newRow("a longer text that begins with the local one")
        << "1.0"
        << "0" << QByteArray("#VERSION=\"1.0.1\";") << 1;
    QTest::newRow("no remote version") << "1.0"
                                       << "0" << QByteArray("#HELP=\"https://h.example/\";") << 0;
    QTest::newRow("sub-version line does not count as version")
        << "1.0"
        << "0" << QByteArray("#SUBVERSION=\"2.0\";") << 0;
}

void TestOnlineServiceInfo::newVersionNotice() {
    QFETCH(QString, localVersion);
    QFETCH(QString, localSub);
    QFETCH(QByteArray, reply);
    QFETCH(int, notices);
    InfoRun run(reply);
    // The local values are written before the run, since they are compared when the reply is
    // applied.
    run.f.options.WriteOption(Option::Version, localVersion);
    run.f.options.WriteOption(Option::SubVersion, localSub);
    QVERIFY(run.run());
    QCOMPARE(run.notices(), notices);
}

// The expected list alternates message text and link, with an empty link for NoLink or a non-http
// link. MESSAGE on the last line opens one empty message, "True" is not matched, and two messages
// open in reply order.
void TestOnlineServiceInfo::messages_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("expected"); // text, link, text, link, ...
    QTest::newRow("message with a link")
        << QByteArray("#MESSAGE=\"true\";\n#MESSAGE_CONTENT=\"Hello\";\n"
                      "#MESSAGE_LINK=\"https://m.example/\";")
        << QStringList{"Hello", "https://m.example/"};
    QTest::newRow("NoLink") << QByteArray("#MESSAGE=\"true\";\n#MESSAGE_CONTENT=\"Hi\";\n"
                                          "#MESSAGE_LINK=\"NoLink\";")
                            << QStringList{"Hi", ""};
    QTest::newRow("a link that is not http becomes NoLink")
        << QByteArray("#MESSAGE=\"true\";\n#MESSAGE_CONTENT=\"Run\";\n"
                      "#MESSAGE_LINK=\"file:///usr/bin/xterm\";")
        << QStringList{"Run", ""};
    QTest::newRow("on the last line")
        << QByteArray("#HELP=\"https://h.example/\";\n#MESSAGE=\"true\";") << QStringList{"", ""};
    QTest::newRow("not exactly true")
        << QByteArray("#MESSAGE=\"True\";\n#MESSAGE_CONTENT=\"x\";") << QStringList{};
    QTest::newRow("two messages in turn")
        << QByteArray("#MESSAGE=\"true\";\n#MESSAGE_CONTENT=\"one\";\n#MESSAGE_LINK=\"NoLink\";\n"
                      "#MESSAGE=\"true\";\n#MESSAGE_CONTENT=\"two\";\n")
        << QStringList{"one", "", "two", ""};
}

void TestOnlineServiceInfo::messages() {
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, expected);
    InfoRun run(reply);
    QVERIFY(run.run());
    QStringList opened;
    for (const RecordingNotifier::Message& m : run.f.notifier.messages)
        opened << m.text << m.link;
    QCOMPARE(opened, expected);
}

// Line order matters. AD="false" before the id lines suppresses the advert, but after them it does
// not. An id that leaves the folder fetches nothing but still stores the link. A non-http link
// becomes NoLink while the picture is still shown.
void TestOnlineServiceInfo::advert_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("link");
    const QByteArray idLines = "#AD_ID=\"ad_1\";\n#AD_URL=\"https://ad.example/\";\n";
    QTest::newRow("advert") << QByteArray("#AD=\"true\";\n" + idLines) << true
                            << "https://ad.example/";
    QTest::newRow("false before the id lines")
        << QByteArray("#AD=\"false\";\n" + idLines) << false << "NoLink";
    QTest::newRow("false after the id lines")
        << QByteArray(idLines + "#AD=\"false\";\n") << true << "https://ad.example/";
    QTest::newRow("an id that leaves the folder")
        << QByteArray("#AD_ID=\"../../options\";\n#AD_URL=\"https://ad.example/\";\n") << false
        << "https://ad.example/";
    QTest::newRow("a link that is not http")
        << QByteArray("#AD_ID=\"ad_1\";\n#AD_URL=\"file:///etc/passwd\";\n") << true << "NoLink";
}

void TestOnlineServiceInfo::advert() {
    QFETCH(QByteArray, reply);
    QFETCH(bool, shown);
    QFETCH(QString, link);
    InfoRun run(reply);
    QSignalSpy ready(&run.info, &ServiceInfo::advertReady);
    QVERIFY(run.run());
    // This is where the picture is stored: res/<id>.png under the application folder.
    const QString picture = run.f.app.bin(QStringLiteral("res/ad_1.png"));
    QCOMPARE(ready.size(), shown ? 1 : 0);
    // The picture is requested only when the advert is shown.
    QCOMPARE(run.paths().contains("/ad_1.png"), shown);
    QCOMPARE(run.f.options.ReadOption(Option::Ad), shown ? QStringLiteral("true") : "false");
    QCOMPARE(run.f.options.ReadOption(Option::AdId), shown ? QStringLiteral("ad_1") : "");
    QCOMPARE(run.info.advertLink(), link);
    if (shown) {
        QCOMPARE(ready.first().first().toString(), picture);
        QCOMPARE(readFileBytes(picture), kPng);
    }
    // No file named after the refused id may appear in the application folder.
    QVERIFY(!QFile::exists(run.f.app.bin(QStringLiteral("options.png"))));
    // openAdvert hands the link to the platform only when it is not NoLink.
    run.info.openAdvert();
    QCOMPARE(run.f.app.platform.openedLinks,
             link == QLatin1String("NoLink") ? QStringList() : QStringList{link});
}

// If the picture file already exists, only info.ini is requested. advertReady still fires, and the
// stored bytes are not replaced.
void TestOnlineServiceInfo::storedPictureIsNotFetchedAgain() {
    InfoRun run("#AD_ID=\"ad_1\";\n");
    const QString picture = run.f.app.bin(QStringLiteral("res/ad_1.png"));
    writeFileBytes(picture, "stored picture");
    QSignalSpy ready(&run.info, &ServiceInfo::advertReady);
    QVERIFY(run.run());
    QCOMPARE(run.paths(), QList<QByteArray>{"/info.ini"});
    QCOMPARE(ready.size(), 1);
    QCOMPARE(readFileBytes(picture), QByteArray("stored picture"));
}

// The picture transfer is cut halfway. That must leave no file or temporary with ad_1 in its name
// under res, and the HELP and message lines must still be applied.
void TestOnlineServiceInfo::failedPictureLeavesNoFile() {
    InfoRun run("#AD_ID=\"ad_1\";\n#HELP=\"https://h.example/\";\n#MESSAGE=\"true\";\n");
    run.server.set("/ad_1.png", ScriptedHttpServer::ok(kPng, ScriptedHttpServer::Mode::CutHalfway));
    QSignalSpy ready(&run.info, &ServiceInfo::advertReady);
    QVERIFY(run.run());
    // The client must be idle again before res is listed, so the picture transfer has ended either
    // way.
    QVERIFY(QTest::qWaitFor([&] { return !run.client.busy(); }));
    QCOMPARE(ready.size(), 0);
    QCOMPARE(QDir(run.f.app.bin(QStringLiteral("res")))
                 .entryList({QStringLiteral("*ad_1*")}, QDir::Files | QDir::Hidden),
             QStringList());
    // The other steps go on.
    QCOMPARE(run.f.options.ReadOption(Option::Help), QStringLiteral("https://h.example/"));
    QCOMPARE(run.f.notifier.messages.size(), 1);
}

// With update checks not switched on, storedAdvert returns the stored picture path only once the
// file exists, and the link comes from AdLink.
void TestOnlineServiceInfo::storedAdvertAtStartWhileChecksAreOff() {
    CoreFixture f;
    HttpClient client;
    ServiceInfo info(f.ctx, client);
    f.options.WriteOption(Option::Ad, QStringLiteral("true"));
    f.options.WriteOption(Option::AdId, QStringLiteral("ad_9"));
    f.options.WriteOption(Option::AdLink, QStringLiteral("https://ad.example/9"));
    QCOMPARE(info.storedAdvert(), std::nullopt); // no picture yet
    writeFileBytes(f.app.bin(QStringLiteral("res/ad_9.png")), kPng);
    QCOMPARE(info.storedAdvert(), f.app.bin(QStringLiteral("res/ad_9.png")));
    QCOMPARE(info.advertLink(), QStringLiteral("https://ad.example/9"));
    QVERIFY(info.advertHasLink());

    // checking is built before CheckForUpdates is written but still sees it, so the option is read
    // when storedAdvert and advertLink are called, not at construction.
    ServiceInfo checking(f.ctx, client);
    f.options.WriteOption(Option::CheckForUpdates, QStringLiteral("true"));
    QCOMPARE(checking.storedAdvert(), std::nullopt); // the reply will name it again
    QCOMPARE(checking.advertLink(), QStringLiteral("NoLink"));
    QVERIFY(!checking.advertHasLink());
}

// start() shows the gathering status at priority 2 with no icon before returning. The fetch then
// completes later from the event loop, which QTRY waits for.
void TestOnlineServiceInfo::startShowsGatheringText() {
    InfoRun run("#HELP=\"https://h.example/\";");
    run.info.start();
    QCOMPARE(run.f.notifier.statuses.size(), 1);
    QCOMPARE(run.f.notifier.statuses[0].text, QStringLiteral("Gathering online information..."));
    QCOMPARE(run.f.notifier.statuses[0].icon, int(StatusIcon::None));
    QCOMPARE(run.f.notifier.statuses[0].priority, 2);
    QTRY_COMPARE(run.f.options.ReadOption(Option::Help), QStringLiteral("https://h.example/"));
}

QTEST_GUILESS_MAIN(TestOnlineServiceInfo)
#include "test_online_serviceinfo.moc"
