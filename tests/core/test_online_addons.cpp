// The add-ons catalogue: its records, loading it, downloading an add-on into bin/add-ons and
// the lines that adding one to the hosts file appends to the editor's text.
#include "ScriptedHttpServer.h"
#include "TestSupport.h"
#include "online/AddOns.h"
#include "online/HttpClient.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

namespace {

// Tests the add-ons feature against a ScriptedHttpServer that serves a catalogue and add-on files
// at set paths. readAddOnCatalogue turns catalogue lines into a featured record and the listed
// ones, and AddOns loads the catalogue and single add-ons through an HttpClient, stores them in
// bin/add-ons and builds the lines that adding one appends to the editor's text. record and
// catalogue write catalogue text in the layout the reader takes: an #Id line followed by five
// keyed lines. AddOnsRun bundles the fixture, server, client and AddOns, storing the server URL as
// an option before any request. Tests wait until the client is no longer busy before checking
// results, statuses and signals.
QByteArray record(int id, const QByteArray& title, const QByteArray& file,
                  const QByteArray& link = "NoLink") {
    return "#Id=\"" + QByteArray::number(id) + "\";\n#Title=\"" + title +
           "\";\n#Description=\"About " + title + "\";\n#FileName=\"" + file +
           "\";\n#Author=\"Author " + title + "\";\n#AuthorLink=\"" + link + "\";\n";
}

// Each record follows an empty line, and its title and file name come from its id, so id 2 becomes
// title "T2" and file "f2.txt".
QByteArray catalogue(int featured, const QList<int>& ids) {
    QByteArray c = "#Featured=\"" + QByteArray::number(featured) + "\";\n";
    for (int id : ids)
        c += "\n" + record(id, "T" + QByteArray::number(id), "f" + QByteArray::number(id) + ".txt");
    return c;
}

// Joins the listed ids with commas in catalogue order, the form the rows compare against.
QString listedIds(const AddOnCatalogue& c) {
    QStringList ids;
    for (const AddOnRecord& r : c.listed)
        ids << QString::number(r.id);
    return ids.join(QLatin1Char(','));
}

// The same bytes are served for both add-on paths, and they are what a stored download must
// contain.
const QByteArray kFragment = "# A fragment\r\n0.0.0.0 ads.example\r\n0.0.0.0 track.example\r\n";

struct AddOnsRun {
    // The catalogue holds a featured add-on, one whose file name climbs out of the folder, and one
    // with a blank in its name. Only the first and third have files on the server, the blank sent
    // as %20.
    AddOnsRun() {
        server.set("/add-ons/list.dat",
                   ScriptedHttpServer::ok("#Featured=\"1\";\n" + record(1, "Ads", "ads.txt") +
                                          record(2, "Bad name", "../options.ini") +
                                          record(3, "Social", "social networks.txt")));
        server.set("/add-ons/ads.txt", ScriptedHttpServer::ok(kFragment));
        server.set("/add-ons/social%20networks.txt", ScriptedHttpServer::ok(kFragment));
        // Written in the constructor, so the URL is stored before AddOns sends any request.
        f.options.WriteOption(Option::ServiceUrl, server.url().toString());
    }
    // True only when the client went idle within qWaitFor's time limit and the catalogue ended up
    // loaded.
    bool load() {
        addOns.downloadAddOns();
        return QTest::qWaitFor([this] { return !client.busy(); }) && addOns.AddOnsLoaded();
    }
    // Reports only that the client went idle; the caller checks whether the file was stored.
    bool download(const AddOnRecord& r) {
        addOns.download(r);
        return QTest::qWaitFor([this] { return !client.busy(); });
    }
    // Hidden files are included so that the .keep file is listed too.
    QStringList addOnFolder() const {
        return QDir(f.app.bin(QStringLiteral("add-ons")))
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    CoreFixture f;
    ScriptedHttpServer server;
    HttpClient client;
    // Members are built in declaration order, so the fixture and client exist before AddOns, which
    // takes both.
    AddOns addOns{f.ctx, client};
};

} // namespace

class TestOnlineAddOns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void catalogueRecords_data();
    void catalogueRecords();
    void recordFieldsByPosition();
    void fileNamesAndAuthorLinks();
    void failedLoadThenReload();
    void download_data();
    void download();
    void refusedFileNameIsNotRequested();
    void addToHosts_data();
    void addToHosts();
    void addToHostsWithoutTheFile();
};

// featured is the expected id of the featured record, 0 for none, and listed holds the remaining
// ids. Ids count only from 1 to the number of records, and the featured record is not among the
// listed ones.
void TestOnlineAddOns::catalogueRecords_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("featured"); // 0: none
    QTest::addColumn<QString>("listed");
    QTest::newRow("featured 1 of 3") << catalogue(1, {1, 2, 3}) << 1 << "2,3";
    QTest::newRow("featured 2 of 3") << catalogue(2, {1, 2, 3}) << 2 << "1,3";
    QTest::newRow("catalogue order, not id order") << catalogue(2, {3, 1, 2}) << 2 << "3,1";
    // With three records, id 7 lies outside 1 to 3 and is dropped. Id 1 is featured, which leaves
    // 2.
    QTest::newRow("id outside 1 to N left out") << catalogue(1, {1, 7, 2}) << 1 << "2";
    // Featured 4 is beyond the three records, so nothing is featured and all three are listed.
    QTest::newRow("featured id outside 1 to N") << catalogue(4, {1, 2, 3}) << 0 << "1,2,3";
    QTest::newRow("featured not a number")
        << QByteArray("#Featured=\"one\";\n" + record(1, "T1", "a") + record(2, "T2", "b")) << 0
        << "1,2";
    // The record with id x has filler lines after it so that its five field lines end before
    // record 2's #Id line.
    QTest::newRow("id not a number left out")
        << QByteArray("#Featured=\"1\";\n" + record(1, "T1", "a") +
                      "#Id=\"x\";\n#Title=\"X\";\n\n\n\n\n" + record(2, "T2", "b"))
        << 1 << "2";
    QTest::newRow("empty catalogue") << QByteArray() << 0 << "";
    // Lone CR line ends are read as line ends too.
    QTest::newRow("CR line ends") << catalogue(1, {1, 2}).replace('\n', '\r') << 1 << "2";
}

// The featured title shows the record was matched by its id, since every title is T followed by
// the id.
void TestOnlineAddOns::catalogueRecords() {
    QFETCH(QByteArray, list);
    QFETCH(int, featured);
    QFETCH(QString, listed);
    const AddOnCatalogue c = readAddOnCatalogue(TextLines::fromBytes(list));
    QCOMPARE(c.featured.has_value(), featured != 0);
    if (featured) {
        QCOMPARE(c.featured->id, featured);
        QCOMPARE(c.featured->title, QStringLiteral("T%1").arg(featured));
    }
    QCOMPARE(listedIds(c), listed);
}

void TestOnlineAddOns::recordFieldsByPosition() {
    // The five lines after #Id are taken by position; their keys are not looked at.
    const QByteArray list = "#Featured=\"2\";\n"
                            "some note\n"
                            "#Id=\"1\";\n#Name=\"Title one\";\n#D=\"Description one\";\n"
                            "#F=\"one.txt\";\n#A=\"Ann\";\n#L=\"https://ann.example/\";\n"
                            "#Id=\"2\";\n#Title=\"Featured title\";\n#Description=\"d\";\n";
    const AddOnCatalogue c = readAddOnCatalogue(TextLines::fromBytes(list));
    // Both #Id lines count, and the note before the first one is passed over.
    QCOMPARE(c.count, 2);
    QVERIFY(c.featured);
    QCOMPARE(c.featured->title, QStringLiteral("Featured title"));
    QCOMPARE(c.featured->fileName, QString()); // past the end of the file
    // The author-link line lies past the end of the file as well, yet the field reads NoLink.
    QCOMPARE(c.featured->authorLink, QStringLiteral("NoLink"));
    QCOMPARE(c.listed.size(), 1);
    const AddOnRecord& r = c.listed[0];
    QCOMPARE(r.title, QStringLiteral("Title one"));
    QCOMPARE(r.description, QStringLiteral("Description one"));
    QCOMPARE(r.fileName, QStringLiteral("one.txt"));
    QCOMPARE(r.author, QStringLiteral("Ann"));
    QCOMPARE(r.authorLink, QStringLiteral("https://ann.example/"));
}

// Record 2 has a file name with ../ and a file: link, and record 3 has a colon in its name and
// NoLink. Neither counts as downloadable or as having an author link, and opening their links
// passes nothing to the platform.
void TestOnlineAddOns::fileNamesAndAuthorLinks() {
    AddOnsRun run;
    const AddOnCatalogue c = readAddOnCatalogue(TextLines::fromBytes(
        "#Featured=\"1\";\n" + record(1, "A", "a.txt", "https://a.example/") +
        record(2, "B", "../../etc/x", "file:///usr/bin/xterm") + record(3, "C", "c:d", "NoLink")));
    QVERIFY(c.featured->downloadable());
    QVERIFY(c.featured->hasAuthorLink());
    // The translated prefixes come before the author and before the title.
    QCOMPARE(run.addOns.authorCaption(*c.featured), QStringLiteral("by: Author A"));
    QCOMPARE(run.addOns.featuredTitle(*c.featured), QStringLiteral("Featured: A"));
    QCOMPARE(c.listed.size(), 2);
    for (const AddOnRecord& r : c.listed) {
        QVERIFY(!r.downloadable());
        QVERIFY(!r.hasAuthorLink());
        QVERIFY(!run.addOns.isDownloaded(r));
        run.addOns.openAuthorLink(r);
    }
    QCOMPARE(run.f.app.platform.openedLinks, QStringList());
    run.addOns.openAuthorLink(*c.featured);
    QCOMPARE(run.f.app.platform.openedLinks, QStringList{"https://a.example/"});
}

// A 404 makes the first load fail and gives both the catalogueFailed signal and an error status
// with the same text. After that a reload works, two quick reloads make one request, and once the
// catalogue is loaded a further call makes none.
void TestOnlineAddOns::failedLoadThenReload() {
    AddOnsRun run;
    const ScriptedHttpServer::Reply good = ScriptedHttpServer::ok(catalogue(1, {1, 2}));
    run.server.set("/add-ons/list.dat", ScriptedHttpServer::status(404));
    QSignalSpy failed(&run.addOns, &AddOns::catalogueFailed);
    QSignalSpy loaded(&run.addOns, &AddOns::catalogueLoaded);

    QVERIFY(!run.load());
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed[0][0].toString(),
             QStringLiteral("The list of add-ons could not be downloaded"));
    QCOMPARE(run.f.notifier.lastStatus().text, failed[0][0].toString());
    QCOMPARE(run.f.notifier.lastStatus().icon, int(StatusIcon::Error));
    QCOMPARE(run.f.notifier.lastStatus().priority, 3);

    run.server.set("/add-ons/list.dat", good);
    run.addOns.downloadAddOns();
    run.addOns.downloadAddOns(); // Reload pressed twice: one load
    QVERIFY(QTest::qWaitFor([&] { return !run.client.busy(); }));
    QVERIFY(run.addOns.AddOnsLoaded());
    QCOMPARE(loaded.size(), 1);
    // Two requests in all: the failed one and the single reload.
    QCOMPARE(run.server.requests.size(), 2);
    QCOMPARE(run.addOns.catalogue().featured->id, 1);

    run.addOns.downloadAddOns(); // the page visited again
    // The short wait gives any request that would be sent time to reach the server before the
    // count is checked.
    QTest::qWait(50);
    QCOMPARE(run.server.requests.size(), 2);
}

// A reply without an announced size is still stored, while a reply cut half-way must not be kept.
void TestOnlineAddOns::download_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("stored");
    QTest::newRow("whole") << int(ScriptedHttpServer::Mode::Whole) << true;
    QTest::newRow("no announced size") << int(ScriptedHttpServer::Mode::NoLength) << true;
    QTest::newRow("cut half-way") << int(ScriptedHttpServer::Mode::CutHalfway) << false;
}

void TestOnlineAddOns::download() {
    QFETCH(int, mode);
    QFETCH(bool, stored);
    AddOnsRun run;
    QVERIFY(run.load());
    const AddOnCatalogue c = run.addOns.catalogue();
    const AddOnRecord social = c.listed.last();
    QCOMPARE(social.fileName, QStringLiteral("social networks.txt"));
    run.server.set("/add-ons/social%20networks.txt",
                   ScriptedHttpServer::ok(kFragment, ScriptedHttpServer::Mode(mode)));
    QSignalSpy finished(&run.addOns, &AddOns::downloadFinished);
    // Loading the catalogue left statuses behind, so clearing leaves only the two from the
    // download.
    run.f.notifier.clear();

    QVERIFY(!run.addOns.isDownloaded(social));
    QVERIFY(run.download(social));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toString(), social.fileName);
    // downloadFinished carries the file name and whether the file was stored.
    QCOMPARE(finished[0][1].toBool(), stored);
    QCOMPARE(run.addOns.isDownloaded(social), stored);
    QCOMPARE(run.f.notifier.statuses.size(), 2);
    QCOMPARE(run.f.notifier.statuses[0].text, QStringLiteral("Downloading the add-on..."));
    QCOMPARE(run.f.notifier.statuses[0].icon, int(StatusIcon::File));
    QCOMPARE(run.f.notifier.statuses[1].text,
             stored ? QStringLiteral("Add-on downloaded") : "The add-on could not be downloaded");
    QCOMPARE(run.f.notifier.statuses[1].icon,
             stored ? int(StatusIcon::Add) : int(StatusIcon::Error));
    QCOMPARE(run.f.notifier.statuses[1].priority, 3);
    if (stored) {
        QCOMPARE(readFileBytes(run.addOns.downloadedPath(social)), kFragment);
        // The whole folder is listed, so no other file may sit beside the stored one; after a
        // failure only .keep remains.
        QCOMPARE(run.addOnFolder(), QStringList({".keep", "social networks.txt"}));
    } else {
        QCOMPARE(run.addOnFolder(), QStringList{".keep"});
    }
}

// A file name that reaches outside the folder is refused before any request, so the server sees
// only the catalogue request.
void TestOnlineAddOns::refusedFileNameIsNotRequested() {
    AddOnsRun run;
    QVERIFY(run.load());
    const AddOnRecord bad = run.addOns.catalogue().listed.first();
    QCOMPARE(bad.fileName, QStringLiteral("../options.ini"));
    run.addOns.download(bad);
    QTest::qWait(50);
    QCOMPARE(run.server.requests.size(), 1); // the catalogue only
    QVERIFY(!run.addOns.isDownloaded(bad));
}

// The lines start with an empty line only when the editor's last line has text, then a comment
// that names the add-on, then the file's lines.
void TestOnlineAddOns::addToHosts_data() {
    QTest::addColumn<QByteArray>("editor");
    QTest::addColumn<bool>("featured");
    QTest::addColumn<QByteArray>("appended");
    const QByteArray lines = "# A fragment\r\n0.0.0.0 ads.example\r\n0.0.0.0 track.example\r\n";
    QTest::newRow("last line not empty: one empty line first")
        << QByteArray("127.0.0.1 localhost\n") << false
        << "\r\n# Imported add-on: Social\r\n" + lines;
    QTest::newRow("last line empty") << QByteArray("127.0.0.1 localhost\n\n") << false
                                     << "# Imported add-on: Social\r\n" + lines;
    // An empty editor gets no leading empty line.
    QTest::newRow("empty editor") << QByteArray() << false
                                  << "# Imported add-on: Social\r\n" + lines;
    // For the featured add-on the comment uses the caption the page shows. This editor has no
    // final line end, so its last line has text.
    QTest::newRow("featured: the caption the page shows")
        << QByteArray("127.0.0.1 localhost") << true
        << "\r\n# Imported add-on: Featured: Social\r\n" + lines;
}

void TestOnlineAddOns::addToHosts() {
    QFETCH(QByteArray, editor);
    QFETCH(bool, featured);
    QFETCH(QByteArray, appended);
    AddOnsRun run;
    QVERIFY(run.load());
    const AddOnRecord social = run.addOns.catalogue().listed.last();
    // The file is written straight into its downloaded path, so no download is needed.
    writeFileBytes(run.addOns.downloadedPath(social), kFragment);
    run.f.notifier.clear();

    // Only the lines to append come back. The editor text passed in decides whether a leading
    // empty line is needed.
    const std::optional<TextLines> lines =
        run.addOns.addToHosts(social, featured, TextLines::fromBytes(editor));
    QVERIFY(lines);
    // The lines' text; the editor joins them with its own line ends.
    QVERIFY(*lines == TextLines::fromBytes(appended));
    QCOMPARE(run.f.notifier.statuses.size(), 1);
    QCOMPARE(run.f.notifier.statuses[0].text, QStringLiteral("Add-on added to the editor"));
    QCOMPARE(run.f.notifier.statuses[0].icon, int(StatusIcon::Add));
    QCOMPARE(run.f.notifier.statuses[0].priority, 3);
}

// Without the downloaded file no lines come back, and one error status names the source and
// EFOpenError before the system text.
void TestOnlineAddOns::addToHostsWithoutTheFile() {
    AddOnsRun run;
    QVERIFY(run.load());
    const AddOnRecord social = run.addOns.catalogue().listed.last();
    run.f.notifier.clear();
    QCOMPARE(run.addOns.addToHosts(social, false, TextLines()), std::nullopt);
    QCOMPARE(run.f.notifier.statuses.size(), 1);
    QVERIFY2(
        run.f.notifier.statuses[0].text.startsWith(QStringLiteral("[BTN_AddToHosts/EFOpenError] ")),
        qPrintable(run.f.notifier.statuses[0].text));
    QCOMPARE(run.f.notifier.statuses[0].icon, int(StatusIcon::Error));
}

QTEST_GUILESS_MAIN(TestOnlineAddOns)
#include "test_online_addons.moc"
