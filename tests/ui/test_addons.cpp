// The add-ons page, the advert area and the progress strip of the real window, against a
// scripted service on 127.0.0.1; start-up with a service that never answers.
#include "BlackHolePort.h"
#include "ScriptedHttpServer.h"
#include "UiTestSupport.h"
#include "editor/ui/EditorPage.h"
#include "editor/ui/HostsEditor.h"
#include "online/OnlineServices.h"
#include "online/ui/AddOnRow.h"
#include "online/ui/AddOnsPage.h"

#include <QBuffer>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using Mode = ScriptedHttpServer::Mode;

namespace {

// One catalogue entry in the service's key="value"; form, numbered so that title, description,
// file name and author all carry the id: id 3 gives file3.txt and "Author 3".
QByteArray record(int id, const QByteArray& link = "NoLink") {
    const QByteArray n = QByteArray::number(id);
    return "\n#Id=\"" + n + "\";\n#Title=\"Title " + n + "\";\n#Description=\"About " + n +
           "\";\n#FileName=\"file" + n + ".txt\";\n#Author=\"Author " + n + "\";\n#AuthorLink=\"" +
           link + "\";\n";
}

// A catalogue of records 1 to count with the given featured id. Only record 1 has an author link,
// so the link tests can tell a linked author from an unlinked one.
QByteArray catalogue(int featured, int count) {
    QByteArray c = "#Featured=\"" + QByteArray::number(featured) + "\";\n";
    for (int id = 1; id <= count; ++id)
        c += record(id, id == 1 ? "https://one.example/" : "NoLink");
    return c;
}

// The body of every add-on file the server hands out, with CRLF endings; the editor text expected
// after adding an add-on ends with these same bytes.
const QByteArray kFragment = "# Fragment\r\n0.0.0.0 ads.example\r\n";

// The window on a temporary folder whose service is the scripted server.
struct AddOnsUi {
    // The server is filled and ServiceUrl points at it before the fixture starts, so every request
    // made at start-up already finds its reply. Files 1 to 5 cover the largest catalogue used.
    explicit AddOnsUi(const QByteArray& list = catalogue(1, 3)) {
        server.set("/add-ons/list.dat", ScriptedHttpServer::ok(list));
        for (int id = 1; id <= 5; ++id)
            server.set("/add-ons/file" + QByteArray::number(id) + ".txt",
                       ScriptedHttpServer::ok(kFragment));
        f.app.setOption(QStringLiteral("ServiceUrl"), server.url().toString());
    }
    bool start() {
        // The window is shown whatever formCreate returns; callers test the returned flag
        // themselves.
        const bool started = f.start();
        f.main().show();
        return started;
    }
    // Shows page 3 and waits for its catalogue.
    bool openPage() {
        f.main().SelectTab(3);
        // qWaitFor gives up after its default five seconds, so a catalogue that never arrives
        // makes this false instead of hanging the test.
        return QTest::qWaitFor([this] { return !f.main().online().client().busy(); });
    }
    AddOnsPage& page() { return *f.find<AddOnsPage>(QStringLiteral("panel_Menu3")); }
    QToolButton* button(const char* name) { return f.find<QToolButton>(QLatin1String(name)); }
    QLabel* label(const char* name) { return f.find<QLabel>(QLatin1String(name)); }
    QString editorText() {
        return QString::fromUtf8(f.main().editorPage().editorLines().toBytes());
    }
    // Counts catalogue fetches only, so a test can prove that a second visit fetches nothing and
    // that a reload fetches exactly once more.
    int listRequests() const {
        int n = 0;
        for (const ScriptedHttpServer::Request& r : server.requests)
            n += r.path == "/add-ons/list.dat";
        return n;
    }

    // Declared before f, so the window is destroyed first and the server outlives every request
    // the window still has open.
    ScriptedHttpServer server;
    UiFixture f;
};

// A 180 by 110 picture, the size the advert label is expected to take.
QByteArray png() {
    QImage image(180, 110, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

} // namespace

class TestAddOns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void catalogueRows_data();
    void catalogueRows();
    void authorLinks();
    void failedLoadAndReload();
    void downloadThenAddToHosts_data();
    void downloadThenAddToHosts();
    void addToHostsAfterUnsavedEditAsks_data();
    void addToHostsAfterUnsavedEditAsks();
    void progressStrip_data();
    void progressStrip();
    void advert_data();
    void advert();
    void startupWithSilentService_data();
    void startupWithSilentService();
};

void TestAddOns::catalogueRows_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("featuredTitle"); // empty: the loading box stays
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("pageHeight");
    QTest::addColumn<bool>("scrolls");
    // Two rows for three records: the featured record is not repeated in the list.
    QTest::newRow("featured 1 of 3")
        << catalogue(1, 3) << "Featured: Title 1" << QList<int>{2, 3} << 287 << false;
    QTest::newRow("featured 2 of 3")
        << catalogue(2, 3) << "Featured: Title 2" << QList<int>{1, 3} << 287 << false;
    // Four listed rows need 155 + 4 * 61 = 399 pixels, so the scroll bar turns on; with two rows
    // the page stays 287 high and the bar stays off.
    QTest::newRow("five: the page grows")
        << catalogue(5, 5) << "Featured: Title 5" << QList<int>{1, 2, 3, 4} << 155 + 4 * 61 << true;
    // Featured id 9 matches no record, so the loading box stays visible and both records are
    // listed.
    QTest::newRow("featured id outside the records")
        << catalogue(9, 2) << QString() << QList<int>{1, 2} << 287 << false;
    // Three records, so only ids 1 to 3 count: id 7 is dropped, 1 is featured, and only 2 is
    // listed.
    QTest::newRow("an id outside 1 to N is left out")
        << QByteArray("#Featured=\"1\";\n" + record(1) + record(7) + record(2))
        << "Featured: Title 1" << QList<int>{2} << 287 << false;
}

void TestAddOns::catalogueRows() {
    QFETCH(QByteArray, list);
    QFETCH(QString, featuredTitle);
    QFETCH(QList<int>, rows);
    QFETCH(int, pageHeight);
    QFETCH(bool, scrolls);
    AddOnsUi ui(list);
    // A file2.txt already in add-ons makes row 2 start as downloaded, which the button checks in
    // the loop rely on.
    writeFileBytes(ui.f.app.bin(QStringLiteral("add-ons/file2.txt")), kFragment);
    QVERIFY(ui.start());
    QVERIFY(ui.openPage());

    QCOMPARE(ui.f.find<QWidget>(QStringLiteral("panel_Menu3_Loading"))->isVisible(),
             featuredTitle.isEmpty());
    if (!featuredTitle.isEmpty())
        QCOMPARE(ui.label("label_Menu3_FeaturedTitle")->text(), featuredTitle);

    QList<int> shown;
    int expectedTop = 0;
    for (AddOnRow* row : ui.page().rows()) {
        shown << row->id();
        // Rows are 60 high and stacked 61 apart from the top, so row k (counting from 0) sits at y
        // = 61k.
        QCOMPARE(row->geometry(), QRect(0, expectedTop, 405, 60));
        expectedTop += 61;
        const QString id = QString::number(row->id());
        QCOMPARE(row->findChild<QLabel*>(QStringLiteral("title_AddOn_") + id)->text(),
                 QStringLiteral("Title ") + id);
        QCOMPARE(row->findChild<QLabel*>(QStringLiteral("author_AddOn_") + id)->text(),
                 QStringLiteral("by: Author ") + id);
        // A downloaded add-on can be added from the start.
        const bool present = row->id() == 2;
        QCOMPARE(row->downloadButton()->isEnabled(), !present);
        QCOMPARE(row->addButton()->isEnabled(), present);
        QCOMPARE(row->downloadButton()->toolTip(), QStringLiteral("Download"));
    }
    QCOMPARE(shown, rows);
    QCOMPARE(ui.page().height(), pageHeight);
    QCOMPARE(ui.f.find<QScrollBar>(QStringLiteral("ScrollBar"))->isEnabled(), scrolls);

    // Selecting the page again fetches nothing.
    ui.f.main().SelectTab(1);
    QVERIFY(ui.openPage());
    // Still one request, because openPage returns at once while the client is idle.
    QCOMPARE(ui.listRequests(), 1);
}

void TestAddOns::authorLinks() {
    AddOnsUi ui(catalogue(2, 3));
    QVERIFY(ui.start());
    QVERIFY(ui.openPage());
    QLabel* linked = ui.label("author_AddOn_1");
    QLabel* unlinked = ui.label("author_AddOn_3");
    // Record 1 has a link and record 3 has NoLink; the unlinked author is grey and keeps the arrow
    // cursor.
    QCOMPARE(linked->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(unlinked->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(unlinked->styleSheet().contains(QStringLiteral("#808080")));
    QTest::mouseClick(unlinked, Qt::LeftButton);
    QTest::mouseClick(ui.label("label_Menu3_FeaturedAuthor"), Qt::LeftButton);
    // Clicks on authors without a link, including the featured record 2, open nothing.
    QVERIFY(ui.f.app.platform.openedLinks.isEmpty());
    QTest::mouseClick(linked, Qt::LeftButton);
    QCOMPARE(ui.f.app.platform.openedLinks, QStringList{QStringLiteral("https://one.example/")});
}

void TestAddOns::failedLoadAndReload() {
    AddOnsUi ui;
    // The catalogue reply is replaced before start, so the first fetch gets status 500.
    ui.server.set("/add-ons/list.dat", ScriptedHttpServer::status(500));
    QVERIFY(ui.start());
    QVERIFY(ui.openPage());
    const QString failed = QStringLiteral("The list of add-ons could not be downloaded");
    QCOMPARE(ui.label("label_Menu3_Loading")->text(), failed);
    QCOMPARE(ui.f.statusText(), failed);
    QPushButton* reload = ui.f.find<QPushButton>(QStringLiteral("button_Menu3_Reload"));
    QVERIFY(reload->isVisible());

    // The next fetch succeeds; only the reload button can trigger it, and listRequests confirms it
    // as the second request.
    ui.server.set("/add-ons/list.dat", ScriptedHttpServer::ok(catalogue(1, 3)));
    QTest::mouseClick(reload, Qt::LeftButton);
    QTRY_VERIFY(!ui.f.main().online().client().busy());
    QCOMPARE(ui.page().rows().size(), 2);
    QVERIFY(!ui.f.find<QWidget>(QStringLiteral("panel_Menu3_Loading"))->isVisible());
    QCOMPARE(ui.listRequests(), 2);
}

void TestAddOns::downloadThenAddToHosts_data() {
    QTest::addColumn<bool>("featured");
    QTest::addColumn<bool>("editorSlidDown");
    QTest::addColumn<QString>("header");
    QTest::newRow("listed") << false << false << "# Imported add-on: Title 2";
    // The featured box prefixes its title with "Featured: ", and the imported header keeps that
    // text.
    QTest::newRow("featured") << true << false << "# Imported add-on: Featured: Title 1";
    QTest::newRow("editor left open below") << false << true << "# Imported add-on: Title 2";
}

void TestAddOns::downloadThenAddToHosts() {
    QFETCH(bool, featured);
    QFETCH(bool, editorSlidDown);
    QFETCH(QString, header);
    AddOnsUi ui;
    QVERIFY(ui.start());
    if (editorSlidDown) {
        ui.f.main().SelectTab(2);
        // On the editor page this toolbar button slides the editor down to y 415 and leaves page 3
        // current. Waiting for the client makes sure the catalogue rows exist before their buttons
        // are looked up.
        QTest::mouseClick(ui.button("toolbar_Button14"), Qt::LeftButton);
        QTRY_COMPARE(ui.f.main().editorPage().y(), 415);
        QTRY_VERIFY(!ui.f.main().online().client().busy());
    } else {
        QVERIFY(ui.openPage());
    }
    QToolButton* download =
        ui.button(featured ? "button_Menu3_FeaturedDownload" : "button_download_AddOn_2");
    QToolButton* add =
        ui.button(featured ? "button_Menu3_FeaturedAddToHosts" : "button_addtohosts_AddOn_2");
    QVERIFY(!add->isEnabled());
    QTest::mouseClick(download, Qt::LeftButton);
    // The download goes through the client, so the add button turns on only once the file has
    // arrived; the download button then stays off.
    QTRY_VERIFY(add->isEnabled());
    QVERIFY(!download->isEnabled());
    const QString file = featured ? QStringLiteral("file1.txt") : QStringLiteral("file2.txt");
    QCOMPARE(readFileBytes(ui.f.app.bin(QStringLiteral("add-ons/") + file)), kFragment);
    QCOMPARE(ui.f.statusText(), QStringLiteral("Add-on downloaded"));

    QTest::mouseClick(add, Qt::LeftButton);
    EditorPage& editor = ui.f.main().editorPage();
    // The default hosts text, a blank line, the header and the fragment bytes, in that order.
    QCOMPARE(ui.editorText(), QStringLiteral("127.0.0.1 localhost\r\n\r\n") + header +
                                  QStringLiteral("\r\n") + QString::fromLatin1(kFragment));
    QVERIFY(editor.importMark());
    QCOMPARE(ui.f.statusText(), QStringLiteral("Add-on added to the editor"));
    QVERIFY(ui.f.dialogs.asked.isEmpty());
    // A slid-down editor slides back up to y 55 while page 3 stays current; otherwise adding
    // switches to the editor page, 2.
    if (editorSlidDown) {
        QTRY_COMPARE(editor.y(), 55);
        QCOMPARE(ui.f.main().CurrentPage(), 3);
    } else {
        QCOMPARE(ui.f.main().CurrentPage(), 2);
    }
    QVERIFY(editor.isVisible());
    QVERIFY(!ui.f.main().editorPage().returnBarShown());
}

void TestAddOns::addToHostsAfterUnsavedEditAsks_data() {
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("imported");
    QTest::newRow("No keeps the edit") << QMessageBox::No << false;
    QTest::newRow("Yes replaces it") << QMessageBox::Yes << true;
}

void TestAddOns::addToHostsAfterUnsavedEditAsks() {
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, imported);
    AddOnsUi ui;
    // Row 2 is already downloaded, so its add button is enabled with no network fetch.
    writeFileBytes(ui.f.app.bin(QStringLiteral("add-ons/file2.txt")), kFragment);
    QVERIFY(ui.start());
    ui.f.main().SelectTab(2);
    HostsEditor& text = ui.f.main().editorPage().editor();
    text.setCursorPosition(0, 0);
    // The insert leaves undo history, which is the unsaved state the add button then asks about.
    text.insert(QStringLiteral("# my edit\n"));
    QVERIFY(text.isUndoAvailable());
    const QString edited = ui.editorText();
    // Sliding the editor down makes row 2's add button reachable; returnBarShown tells when the
    // slide has ended.
    QTest::mouseClick(ui.button("toolbar_Button14"), Qt::LeftButton);
    QTRY_VERIFY(!ui.f.main().online().client().busy());
    QTRY_VERIFY(ui.f.main().editorPage().returnBarShown());

    // Exactly one answer is queued, so a second question would get No by default rather than
    // block.
    ui.f.dialogs.answers = {answer};
    QTest::mouseClick(ui.button("button_addtohosts_AddOn_2"), Qt::LeftButton);
    QCOMPARE(ui.f.dialogs.asked.size(), 1);
    QCOMPARE(ui.f.dialogs.asked[0].text,
             QStringLiteral("The editor holds unsaved changes. Reload and lose them?"));
    QCOMPARE(ui.f.dialogs.asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(ui.f.main().editorPage().importMark(), imported);
    QCOMPARE(ui.editorText().contains(QStringLiteral("# my edit")), !imported);
    QCOMPARE(ui.editorText().contains(QStringLiteral("# Imported add-on: Title 2")), imported);
    // On No, the text is byte for byte what it was after the edit.
    if (!imported)
        QCOMPARE(ui.editorText(), edited);
}

void TestAddOns::progressStrip_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("widest");
    // Whole announces the body length and the strip is expected to reach its full 105 pixels; with
    // NoLength it is expected to stay at 1.
    QTest::newRow("announced size: full width") << int(Mode::Whole) << 105;
    QTest::newRow("no announced size: no move") << int(Mode::NoLength) << 1;
}

void TestAddOns::progressStrip() {
    QFETCH(int, mode);
    QFETCH(int, widest);
    AddOnsUi ui;
    ui.server.set("/add-ons/list.dat", ScriptedHttpServer::ok(catalogue(1, 3), Mode(mode)));
    QVERIFY(ui.start());
    QWidget* fill = ui.f.find<QWidget>(QStringLiteral("progressbar_progress"));
    QCOMPARE(fill->width(), 1);
    int widthSeen = 0;
    // fill is the connection's context, so the lambda goes away with the widget; it records the
    // widest width seen at any progress signal.
    connect(&ui.f.main().online().client(), &HttpClient::progress, fill,
            [&widthSeen, fill] { widthSeen = qMax(widthSeen, fill->width()); });
    QVERIFY(ui.openPage());
    QCOMPARE(ui.page().rows().size(), 2);
    QCOMPARE(widthSeen, widest);
    // The strip is back at its resting width of 1 once the transfer has ended.
    QCOMPARE(fill->width(), 1);
}

void TestAddOns::advert_data() {
    QTest::addColumn<QByteArray>("info");
    QTest::addColumn<bool>("checkForUpdates");
    QTest::addColumn<bool>("storedPicture");
    QTest::addColumn<bool>("shown");
    // AD_ID names the picture, served here as /ad1.png, and AD_URL is the link a click opens.
    const QByteArray advert = "#AD_ID=\"ad1\";\n#AD_URL=\"https://ad.example/\";\n";
    QTest::newRow("fetched and shown") << advert << true << false << true;
    // An AD="false" entry ahead of the advert keys keeps the advert hidden.
    QTest::newRow("AD false first") << "#AD=\"false\";\n" + advert << true << false << false;
    // With update checks off nothing is fetched, so the picture and link come from res/ad1.png and
    // the Ad, AdId and AdLink options.
    QTest::newRow("stored, update checks off") << QByteArray() << false << true << true;
    // A reply without advert keys hides the stored advert when update checks are on.
    QTest::newRow("stored, update checks on, no advert in the reply")
        << QByteArray("#HELP=\"https://help.example/\";\n") << true << true << false;
}

void TestAddOns::advert() {
    QFETCH(QByteArray, info);
    QFETCH(bool, checkForUpdates);
    QFETCH(bool, storedPicture);
    QFETCH(bool, shown);
    AddOnsUi ui;
    ui.server.set("/info.ini", ScriptedHttpServer::ok(info));
    ui.server.set("/ad1.png", ScriptedHttpServer::ok(png()));
    ui.f.app.setOption(QStringLiteral("CheckForUpdates"),
                       checkForUpdates ? QStringLiteral("true") : QStringLiteral("false"));
    if (storedPicture) {
        writeFileBytes(ui.f.app.bin(QStringLiteral("res/ad1.png")), png());
        ui.f.app.setOption(QStringLiteral("Ad"), QStringLiteral("true"));
        ui.f.app.setOption(QStringLiteral("AdId"), QStringLiteral("ad1"));
        ui.f.app.setOption(QStringLiteral("AdLink"), QStringLiteral("https://ad.example/"));
    }
    QVERIFY(ui.start());
    ui.f.main().show();
    if (checkForUpdates) {
        // Waits until the online timer has stopped and the client is idle, so the advert is
        // checked only after the service reply has been handled.
        QTRY_VERIFY(!ui.f.main().onlineTimer().isActive());
        QTRY_VERIFY(!ui.f.main().online().client().busy());
    }
    QLabel* picture = ui.label("img_ad");
    QCOMPARE(picture->isVisible(), shown);
    if (!shown)
        return;
    QVERIFY(!picture->pixmap().isNull());
    QCOMPARE(picture->geometry(), QRect(0, 0, 180, 110));
    // The cursor is checked after the label has received an enter event, as a real hover would
    // send.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(picture, &enter);
    QCOMPARE(picture->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(picture, Qt::LeftButton);
    QCOMPARE(ui.f.app.platform.openedLinks, QStringList{QStringLiteral("https://ad.example/")});
}

void TestAddOns::startupWithSilentService_data() {
    QTest::addColumn<bool>("blackHole");
    QTest::newRow("accepts and stalls") << false;
    QTest::newRow("never connects") << true;
}

// The installation id (first start), the service information and the catalogue all end as
// failed requests; start-up and the window go on meanwhile.
void TestAddOns::startupWithSilentService() {
    QFETCH(bool, blackHole);
    BlackHolePort hole;
    // A zero port means no such port could be set up, so that row is skipped rather than failed.
    if (blackHole && !hole.port())
        QSKIP("No loopback port that never connects could be made here.");
    AddOnsUi ui;
    // Each request is accepted but its headers never come, so only the stall timeout ends it.
    for (const QByteArray path : {"/id.php", "/info.ini", "/add-ons/list.dat"})
        ui.server.set(path, ScriptedHttpServer::ok("x", Mode::StallBeforeHead));
    if (blackHole)
        ui.f.app.setOption(QStringLiteral("ServiceUrl"),
                           QStringLiteral("http://127.0.0.1:%1/").arg(hole.port()));
    ui.f.app.setOption(QStringLiteral("CheckForUpdates"), QStringLiteral("true"));
    // An empty first_use file in the bin folder sets up the first-start case named above.
    writeFileBytes(ui.f.app.bin(QStringLiteral("first_use")), "");

    // The window is built by hand instead of through f.start(), so both clients get 300 ms
    // timeouts before formCreate sends anything.
    ui.f.window = std::make_unique<TMain>(ui.f.app.platform, ui.f.dialogs);
    OnlineServices& online = ui.f.main().online();
    for (HttpClient* client : {&online.client(), &online.installationId().client()}) {
        client->setConnectTimeout(300);
        client->setStallTimeout(300);
    }
    QVERIFY(ui.f.main().formCreate());
    // formCreate returns while the requests still hang, with page 1 current, and the switch to
    // page 3 works at once.
    QCOMPARE(ui.f.main().CurrentPage(), 1);
    ui.f.main().SelectTab(3);
    QCOMPARE(ui.f.main().CurrentPage(), 3);

    QTRY_VERIFY(!ui.f.main().onlineTimer().isActive());
    // Both clients idle means every request has ended in failure by timeout.
    QTRY_VERIFY(!online.client().busy() && !online.installationId().client().busy());
    QCOMPARE(ui.label("label_Menu3_Loading")->text(),
             QStringLiteral("The list of add-ons could not be downloaded"));
    QVERIFY(ui.label("label_BuildInfo")->text().endsWith(QLatin1Char('#')));
    // The progress strip is back at width 1 after the failed transfers.
    QCOMPARE(ui.f.find<QWidget>(QStringLiteral("progressbar_progress"))->width(), 1);
}

QTEST_MAIN(TestAddOns)
#include "test_addons.moc"
