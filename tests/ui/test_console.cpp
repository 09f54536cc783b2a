// The test console: its place under the top bar, the commands and the echo line.
#include "UiTestSupport.h"
#include "console/ui/DebugConsole.h"
#include "editor/ui/EditorPage.h"
#include "editor/ui/EditorSlide.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

// Types the command into the console's entry box and presses Return. The QCOMPARE checks that
// Return leaves the command in the box rather than clearing it. Being a QTest check inside a
// helper, a failure records the error and returns from this helper only, so the calling test goes
// on.
void enter(UiFixture& f, const QString& command) {
    auto* box = f.find<QLineEdit>("edit_Debug");
    box->setText(command);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->text(), command);
}

// The console's echo line, where every entered command is written back.
QString output(UiFixture& f) {
    return f.find<QLabel>("label_Debug")->text();
}

} // namespace

class TestConsole : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void liesUnderTheTopBar();
    void messageBoxCommands_data();
    void messageBoxCommands();
    void echoesEveryCommand_data();
    void echoesEveryCommand();
    void otherCommands();
    void backupsListWritesTheOutputLine();
};

void TestConsole::liesUnderTheTopBar() {
    UiFixture f;
    QVERIFY(f.start());
    // Qt keeps a parent's children in stacking order, with later entries drawn above earlier ones.
    // The console coming before "panel_top" means the top bar is drawn over it.
    const QObjectList order = f.main().children();
    QVERIFY(order.indexOf(&f.main().console()) < order.indexOf(f.find<QWidget>("panel_top")));
    QCOMPARE(f.main().console().geometry(), QRect(145, 0, 350, 50));
    QCOMPARE(f.find<QLineEdit>("edit_Debug")->text(), ">Debug");
}

void TestConsole::messageBoxCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("shown"); // any of these; "lists": the analysis' lists
    // "localhost" may resolve to either loopback address, so the ping row accepts both.
    QTest::newRow("ping") << "ping" << QStringList{"127.0.0.1", "::1"};
    QTest::newRow("get1") << "get1" << QStringList{"125.265.24.21"};
    // The "lists" marker is replaced in the test by the analysed list joined with line feeds,
    // because the expected text is only known after the analysis runs.
    QTest::newRow("block list") << "show block list" << QStringList{"lists"};
    QTest::newRow("boost list") << "show boost list" << QStringList{"lists"};
}

void TestConsole::messageBoxCommands() {
    QFETCH(QString, command);
    QFETCH(QStringList, shown);
    UiFixture f;
    f.app.setOption("PingHost", "localhost");
    // Three host lines are written, so that analysing the file on the Home tab gives both lists
    // something to hold. The test only requires that the chosen list is not empty.
    writeFileBytes(f.app.hostsPath(), "127.0.0.1 ads.example\n127.0.0.1 track.example\n"
                                      "10.1.2.3 fast.example\n");
    QVERIFY(f.start());
    f.main().SelectTab(Page::Home); // analyses the hosts list
    if (shown == QStringList{"lists"}) {
        const DomainLists& lists = f.main().hosts().domains();
        const DomainList& list = command.contains("block") ? lists.blocked : lists.boosted;
        QVERIFY(!list.isEmpty());
        QStringList domains;
        // Each entry is held as bytes and read as UTF-8 to match the text the message box shows.
        for (qsizetype i = 0; i < list.size(); ++i)
            domains.append(QString::fromUtf8(list.at(i)));
        shown = QStringList{domains.join('\n')};
    }
    // Dialogs opened while starting are dropped, so the count below covers only the entered
    // command.
    f.dialogs.asked.clear();
    enter(f, command);
    QCOMPARE(f.dialogs.asked.size(), 1);
    QVERIFY2(shown.contains(f.dialogs.asked[0].text), qPrintable(f.dialogs.asked[0].text));
}

void TestConsole::echoesEveryCommand_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("known") << "openmessage test";
    // Commands that are not known, including a capitalised one, one with a trailing blank and the
    // empty one, are still echoed. They open no dialog (checked below).
    QTest::newRow("capital letter") << "Ping";
    QTest::newRow("trailing blank") << "ping ";
    QTest::newRow("empty") << "";
}

void TestConsole::echoesEveryCommand() {
    QFETCH(QString, command);
    UiFixture f;
    QVERIFY(f.start());
    f.dialogs.asked.clear();
    enter(f, command);
    // The echo is "[...] command". Only the bracket at the start and the text after "] " are
    // checked, not what the brackets hold.
    QVERIFY(output(f).startsWith('['));
    QVERIFY2(output(f).endsWith("] " + command), qPrintable(output(f)));
    if (command != "openmessage test")
        QVERIFY(f.dialogs.asked.isEmpty());
}

void TestConsole::otherCommands() {
    UiFixture f;
    QVERIFY(f.start());
    enter(f, "openmessage test");
    // With literal text, the message label shows that text. With a translation key, it shows the
    // loaded translation for that key.
    QCOMPARE(f.find<QLabel>("label_Message")->text(), "test");
    enter(f, "openmessage EditorRedirectTip");
    QCOMPARE(f.find<QLabel>("label_Message")->text(),
             f.main().context().LoadTranslation("EditorRedirectTip"));
    f.main().SelectTab(Page::Editor);
    enter(f, "Editor up"); // not slid down: one step up and back
    QTRY_COMPARE(f.main().editorPage().y(), EditorSlide::kTop);
    // The window is resized before "Editor down", and the test waits for the slide to show its
    // return bar.
    f.main().resize(640, 480);
    enter(f, "Editor down");
    QTRY_VERIFY(!f.main().editorPage().slide().returnBar()->isHidden());
    enter(f, "hide");
    QVERIFY(f.main().console().isHidden());
}

void TestConsole::backupsListWritesTheOutputLine() {
    UiFixture f;
    QVERIFY(f.start());
    f.main().SelectTab(Page::Backups);
    auto* list = f.find<QListWidget>("list_Menu6_Backups");
    // The item is added by hand and the click is sent as a signal. The echo line must then read
    // the list's current row as a plain number, whatever that row is.
    list->addItem("Backup_x");
    emit list->itemClicked(list->item(0));
    QCOMPARE(output(f), QString::number(list->currentRow()));
}

QTEST_MAIN(TestConsole)
#include "test_console.moc"
