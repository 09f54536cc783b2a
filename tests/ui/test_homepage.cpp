// The home page of the real window: analysis, the four quick actions, Show, Reload and Save.
#include "UiTestSupport.h"
#include "app/Notifications.h"
#include "hosts/ui/HomePage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Nine lines with CR LF ends; the analysis counts two blocked names (localhost and ads.example,
// whose two address lines count once) and one boosted name, cdn.example.
const QByteArray kFile = "# hosts\r\n"
                         "127.0.0.1 localhost\r\n"
                         "\r\n"
                         "# Blocking ads.example\r\n"
                         "127.0.0.1 ads.example\r\n"
                         "::1 ads.example\r\n"
                         "\r\n"
                         "# Boosting cdn.example\r\n"
                         "192.0.2.7 cdn.example\r\n";

// Copies each line out as bytes so tests can compare with QByteArrayList literals; the lines carry
// no line ends, as every expected list below shows.
QByteArrayList listOf(const TextLines& lines) {
    QByteArrayList out;
    for (QByteArrayView l : lines.lines())
        out.append(l.toByteArray());
    return out;
}

QStringList itemsOf(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out.append(box->itemText(i));
    return out;
}

// The window on a temporary folder with the given hosts file, shown on the home page.
struct Home {
    // Writes the hosts file before start-up so the first analysis reads it; showHelp defaults to
    // "true", which is what makes the save hint appear after an action.
    explicit Home(const QByteArray& file = kFile, const QString& showHelp = "true") {
        writeFileBytes(f.app.hostsPath(), file);
        f.app.setOption("ShowHelp", showHelp);
        // Opens on the home page, which the label and box lookups below rely on.
        f.app.setOption("OpeningTab", "1");
        // The online check's one-second timer would put its own status text over the page's
        // once start-up takes longer than that (a loaded machine, the sanitizer build).
        f.app.setOption("CheckForUpdates", "false");
        // A constructor cannot report through QVERIFY, so a failed start stops the whole run
        // instead of letting each test continue on a window that is not there.
        if (!f.start())
            qFatal("the window did not start");
        f.main().show();
        // Key clicks and focus checks only behave like a user's once the window is active.
        if (!QTest::qWaitForWindowActive(&f.main()))
            qFatal("the window did not become active");
    }
    template <typename T> T* find(const char* name) { return f.find<T>(QLatin1String(name)); }
    QLineEdit* edit(const char* name) { return find<QLineEdit>(name); }
    QComboBox* select(const char* name) { return find<QComboBox>(name); }
    QString text(const char* label) { return find<QLabel>(label)->text(); }
    void click(const char* name) { QTest::mouseClick(find<QWidget>(name), Qt::LeftButton); }
    QByteArrayList lines() { return listOf(f.main().hosts().lines()); }
    // The translated text the name boxes show while idle; several tests expect the boxes to return
    // to it after an action.
    QString example() { return f.main().context().LoadTranslation("DefaultDomainUrl"); }
    bool hintShown() { return find<QWidget>("shape_Menu1_SaveHighlight")->isVisible(); }
    // Types a name into a box the way a user does: click, then the keys.
    void type(const char* box, const QString& name) {
        click(box);
        QTest::keyClicks(edit(box), name);
    }

    UiFixture f;
};
} // namespace

class TestHomePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void analysisShown();
    void selectingThePageAnalysesAgain();
    void clickIntoBoxShowsTemplate();
    void blockByEnter();
    void blockRefusedWhenBlocked();
    void blockNonAsciiName();
    void typedArrowsIgnoreNoName_data();
    void typedArrowsIgnoreNoName();
    void unblockFromList();
    void unblockWithEmptyList();
    void boostByEnterWithPing();
    void boostOfUnresolvableName();
    void unboostFromList();
    void noHintWithoutHelp();
    void showDisplaysWholeList_data();
    void showDisplaysWholeList();
    void saveWritesFileAndHidesHint();
    void reloadDiscardsActions();
    void reloadErrorKeepsList();
};

void TestHomePage::analysisShown() {
    Home h;
    // The label joins its fields with CR LF; "Lines: 9" is kFile's nine lines, and no date follows
    // "Last edit: ".
    QCOMPARE(h.text("label_Menu1_hostsanalyse"),
             h.f.app.hostsPath() + "\r\nLast edit: \r\nLines: 9\r\nBlocked domains: 2\r\n" +
                 "Boosted domains: 1");
    QCOMPARE(h.text("label_Menu1_blocked"), "2");
    QCOMPARE(h.text("label_Menu1_boosted"), "1");
    QCOMPARE(itemsOf(h.select("select_Menu1_unblock")), (QStringList{"localhost", "ads.example"}));
    // With names present the first one is selected, so the unblock arrow has something to act on
    // at once.
    QCOMPARE(h.select("select_Menu1_unblock")->currentIndex(), 0);
    QCOMPARE(itemsOf(h.select("select_Menu1_unboost")), QStringList{"cdn.example"});
    QCOMPARE(h.select("select_Menu1_unboost")->currentText(), "cdn.example");
    QCOMPARE(h.edit("edit_menu1_block")->text(), h.example());
    QCOMPARE(h.edit("edit_menu1_boost")->text(), h.example());
    QVERIFY(!h.hintShown());
    QCOMPARE(h.f.statusText(), h.f.main().context().LoadTranslation("DoneAnalysing"));
}

void TestHomePage::selectingThePageAnalysesAgain() {
    // An empty file leaves the unblock list empty, so its current index is -1 and the count is
    // "0".
    Home h("");
    QCOMPARE(h.select("select_Menu1_unblock")->currentIndex(), -1);
    QCOMPARE(h.text("label_Menu1_blocked"), "0");
    // The line is added behind the page's back; only leaving for page 6 and coming back to page 1
    // makes the page analyse again, giving 1 blocked name and "Lines: 1".
    h.f.main().hosts().lines().append("127.0.0.1 new.example");
    h.f.main().SelectTab(6);
    h.f.main().SelectTab(1);
    QCOMPARE(h.text("label_Menu1_blocked"), "1");
    QCOMPARE(itemsOf(h.select("select_Menu1_unblock")), QStringList{"new.example"});
    QVERIFY(h.text("label_Menu1_hostsanalyse").contains("Lines: 1\r\n"));
}

void TestHomePage::clickIntoBoxShowsTemplate() {
    Home h;
    QLineEdit* box = h.edit("edit_menu1_block");
    h.click("edit_menu1_block");
    QCOMPARE(box->text(), "www..com");
    QCOMPARE(box->cursorPosition(), 4);
    QVERIFY(box->hasFocus());
    QTest::keyClicks(box, "example");
    QCOMPARE(box->text(), "www.example.com");
    h.click("edit_menu1_block"); // a second click leaves the typed name alone
    QCOMPARE(box->text(), "www.example.com");

    // Leaving the box ends the edit; the focus goes where the user sent it.
    h.select("select_Menu1_unblock")->setFocus(Qt::TabFocusReason);
    QCOMPARE(box->text(), h.example());
    QVERIFY(h.select("select_Menu1_unblock")->hasFocus());
}

void TestHomePage::blockByEnter() {
    Home h;
    h.type("edit_menu1_block", "example");
    QTest::keyClick(h.edit("edit_menu1_block"), Qt::Key_Return);

    // The first nine lines are the unchanged file; the block adds a blank separator, a comment and
    // one IPv4 and one IPv6 line for the name.
    QCOMPARE(h.lines().mid(9),
             (QByteArrayList{"", "# Blocking www.example.com", "127.0.0.1 www.example.com",
                             "::1 www.example.com"}));
    QCOMPARE(h.f.statusText(), "www.example.com is blocked");
    QCOMPARE(h.edit("edit_menu1_block")->text(), h.example());
    // After the action the focus is on the panel rather than the box, so the next keys do not
    // repeat the block.
    QCOMPARE(QApplication::focusWidget(), h.find<QWidget>("panel_Menu1"));
    // Two blocked names become three; the new name goes to the end of the unblock list.
    QCOMPARE(h.text("label_Menu1_blocked"), "3");
    QCOMPARE(itemsOf(h.select("select_Menu1_unblock")).last(), "www.example.com");
    QVERIFY(h.hintShown());
    // The file is not touched before Save.
    QCOMPARE(readFileBytes(h.f.app.hostsPath()), kFile);
}

void TestHomePage::blockRefusedWhenBlocked() {
    Home h;
    h.type("edit_menu1_block", "example"); // www.example.com: not within "ads.example"
    // The keypad Enter key is expected to act like Return.
    QTest::keyClick(h.edit("edit_menu1_block"), Qt::Key_Enter);
    const QByteArrayList after = h.lines();
    // Clearing the status first makes sure the compare below sees only the refusal's text.
    h.f.main().notifications().clearStatus();
    // "ads.ex" is expected to be refused as already blocked, so the list stays as it was after the
    // first block.
    h.edit("edit_menu1_block")->setText("ads.ex");
    h.click("icon_ArrowRight1");
    QCOMPARE(h.lines(), after);
    QCOMPARE(h.f.statusText(), h.f.main().context().LoadTranslation("EnteredDomainBlocked"));
}

void TestHomePage::blockNonAsciiName() {
    Home h("");
    h.click("edit_menu1_block");
    // As an input method enters it: QTest types ASCII keys only.
    h.edit("edit_menu1_block")
        ->insert(QString::fromUtf8("b\xc3\xbc"
                                   "cher"));
    // No blank separator precedes the comment here, since the list was empty before the block.
    QTest::keyClick(h.edit("edit_menu1_block"), Qt::Key_Return);
    // Written in its ASCII form, which is what a browser asks the resolver for.
    QCOMPARE(h.lines(),
             (QByteArrayList{"# Blocking www.xn--bcher-kva.com", "127.0.0.1 www.xn--bcher-kva.com",
                             "::1 www.xn--bcher-kva.com"}));
    QCOMPARE(h.select("select_Menu1_unblock")->currentText(), QString("www.xn--bcher-kva.com"));
    // Unblocking it from the list finds the same bytes again.
    h.click("icon_ArrowRight2");
    QVERIFY(h.lines().isEmpty());
}

void TestHomePage::typedArrowsIgnoreNoName_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<QString>("text");
    // Row "1" pairs the block box with arrow 1 and row "3" pairs the boost box with arrow 3; each
    // gets an empty box, the bare template and the idle example.
    for (const char* row : {"1", "3"}) {
        const QString box = row == QLatin1String("1") ? "edit_menu1_block" : "edit_menu1_boost";
        const QString arrow = QString("icon_ArrowRight") + row;
        QTest::addRow("row %s, empty", row) << box << arrow << "";
        QTest::addRow("row %s, template", row) << box << arrow << "www..com";
        // "<example>" is a marker the test replaces with the translated example before setting the
        // text.
        QTest::addRow("row %s, idle example", row) << box << arrow << "<example>";
    }
}

void TestHomePage::typedArrowsIgnoreNoName() {
    QFETCH(QString, box);
    QFETCH(QString, arrow);
    QFETCH(QString, text);
    Home h;
    h.f.main().notifications().clearStatus();
    // This unseen line shows whether the page refreshed: a refresh would raise the blocked count
    // from 2 to 3.
    h.f.main().hosts().lines().append("127.0.0.1 unseen.example");
    const QByteArrayList before = h.lines();
    h.f.find<QLineEdit>(box)->setText(text == "<example>" ? h.example() : text);
    QTest::mouseClick(h.f.find<QWidget>(arrow), Qt::LeftButton);
    QCOMPARE(h.lines(), before);
    // No message at all, not even a refusal.
    QCOMPARE(h.f.statusText(), QString());
    // Not even a refresh: the line added behind the page's back is not counted yet.
    QCOMPARE(h.text("label_Menu1_blocked"), "2");
}

void TestHomePage::unblockFromList() {
    Home h;
    QComboBox* list = h.select("select_Menu1_unblock");
    // Index 1 is ads.example; four lines go (its comment, both address lines and the blank line
    // after them), leaving five.
    list->setCurrentIndex(1);
    h.click("icon_ArrowRight2");
    QCOMPARE(h.lines(), (QByteArrayList{"# hosts", "127.0.0.1 localhost", "",
                                        "# Boosting cdn.example", "192.0.2.7 cdn.example"}));
    QCOMPARE(h.f.statusText(), "ads.example is unblocked");
    QCOMPARE(itemsOf(list), QStringList{"localhost"});
    QCOMPARE(h.text("label_Menu1_blocked"), "1");
    QVERIFY(h.hintShown());
}

void TestHomePage::unblockWithEmptyList() {
    Home h("1.2.3.4 x\r\n");
    h.f.main().hosts().lines().append("127.0.0.1 unseen.example");
    QCOMPARE(h.select("select_Menu1_unblock")->count(), 0);
    // With no name selected nothing is removed and the status reads " is unblocked" with an empty
    // name, but the page refreshes, so the line appended behind its back now counts.
    h.click("icon_ArrowRight2");
    QCOMPARE(h.lines(), (QByteArrayList{"1.2.3.4 x", "127.0.0.1 unseen.example"}));
    QCOMPARE(h.f.statusText(), " is unblocked");
    QCOMPARE(h.text("label_Menu1_blocked"), "1"); // the page was refreshed
}

void TestHomePage::boostByEnterWithPing() {
    Home h("# nothing\r\n");
    QLineEdit* box = h.edit("edit_menu1_boost");
    box->setText("localhost");
    QTest::keyClick(box, Qt::Key_Return);
    const QByteArrayList lines = h.lines();
    // Boosting adds a blank line, a comment and one address line; the address is whichever the
    // lookup of localhost returned, IPv4 or IPv6.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.mid(0, 3), (QByteArrayList{"# nothing", "", "# Boosting localhost"}));
    QVERIFY2(lines[3] == "127.0.0.1 localhost" || lines[3] == "::1 localhost", lines[3]);
    QCOMPARE(h.f.statusText(), "localhost is boosted");
    QCOMPARE(box->text(), h.example());
    QCOMPARE(QApplication::focusWidget(), h.find<QWidget>("panel_Menu1"));
    QVERIFY(h.hintShown());
}

void TestHomePage::boostOfUnresolvableName() {
    if (!resolveFromHostsFileOnly())
        QSKIP("needs root to keep the lookup of a missing name on this machine");
    Home h;
    h.edit("edit_menu1_boost")->setText("nothing-here.invalid");
    h.click("icon_ArrowRight3");
    // A failed lookup leaves the list exactly as parsed from the file and shows no save hint.
    QCOMPARE(h.lines(), listOf(TextLines::fromBytes(kFile)));
    QCOMPARE(h.f.statusText(), h.f.main().context().LoadTranslation("CantPing"));
    QCOMPARE(h.f.main().notifications().statusPriority(), 4);
    QVERIFY(!h.hintShown());
}

void TestHomePage::unboostFromList() {
    Home h;
    // The unboost arrow acts on the list's current name, cdn.example; the blank line, its comment
    // and its address line go, leaving six lines.
    h.click("icon_ArrowRight4");
    QCOMPARE(h.lines(),
             (QByteArrayList{"# hosts", "127.0.0.1 localhost", "", "# Blocking ads.example",
                             "127.0.0.1 ads.example", "::1 ads.example"}));
    QCOMPARE(h.f.statusText(), "cdn.example is unboosted");
    QCOMPARE(h.select("select_Menu1_unboost")->count(), 0);
    // The emptied list has no current item, so its index is -1.
    QCOMPARE(h.select("select_Menu1_unboost")->currentIndex(), -1);
    QCOMPARE(h.text("label_Menu1_boosted"), "0");
}

void TestHomePage::noHintWithoutHelp() {
    // With help off an action shows no hint, and Save opens no message while writing the list's
    // own bytes.
    Home h(kFile, "false");
    h.edit("edit_menu1_block")->setText("other.test");
    h.click("icon_ArrowRight1");
    QCOMPARE(h.text("label_Menu1_blocked"), "3");
    QVERIFY(!h.hintShown());
    h.click("button_Menu1_Save");
    QVERIFY(!h.f.main().messageOpen());
    QCOMPARE(readFileBytes(h.f.app.hostsPath()), h.f.main().hosts().lines().toBytes());
}

void TestHomePage::showDisplaysWholeList_data() {
    QTest::addColumn<QByteArray>("file");
    // Mixed ends (LF, a blank line, a lone CR), non-ASCII bytes and no final line end; the other
    // row is an empty file.
    QTest::newRow("file") << QByteArray("127.0.0.1 a\n\n# b\xc3\xa4\rx");
    QTest::newRow("empty") << QByteArray();
}

void TestHomePage::showDisplaysWholeList() {
    QFETCH(QByteArray, file);
    Home h(file);
    const QByteArrayList before = h.lines();
    h.click("button_Menu1_Show");
    QVERIFY(h.f.dialogs.asked.isEmpty());
    // Show hands the list to the viewer once, as TextLines::fromBytes parses the file, with "Find"
    // as the find box hint, and asks nothing.
    QCOMPARE(h.f.dialogs.shownLines.size(), 1);
    QCOMPARE(h.f.dialogs.shownLines[0], TextLines::fromBytes(file));
    QCOMPARE(h.f.dialogs.findHints[0], QStringLiteral("Find"));
    // Showing does not change the list.
    QCOMPARE(h.lines(), before);
}

void TestHomePage::saveWritesFileAndHidesHint() {
    Home h("127.0.0.1 localhost\n");
    // Clearing the stored edit time first proves that Save writes a new one.
    h.f.main().options().WriteOption("LastHostsEdit", "");
    h.edit("edit_menu1_block")->setText("d.example");
    h.click("icon_ArrowRight1");
    QVERIFY(h.hintShown());
    h.click("button_Menu1_Save");
    // The LF file is written back with LF ends throughout, including a final one after the last
    // line.
    QCOMPARE(readFileBytes(h.f.app.hostsPath()),
             QByteArray("127.0.0.1 localhost\n\n# Blocking d.example\n"
                        "127.0.0.1 d.example\n::1 d.example\n"));
    QVERIFY(!h.hintShown());
    // After saving, the message label asks for a browser restart.
    QCOMPARE(h.find<QLabel>("label_Message")->text(),
             h.f.main().context().LoadTranslation("RestartBrowser"));
    QVERIFY(!h.f.main().options().ReadOption("LastHostsEdit").isEmpty());
}

void TestHomePage::reloadDiscardsActions() {
    Home h;
    // Unblocks localhost (index 0) and unboosts cdn.example, so the blocked count drops from 2 to
    // 1.
    h.click("icon_ArrowRight2");
    h.click("icon_ArrowRight4");
    QCOMPARE(h.text("label_Menu1_blocked"), "1");
    QVERIFY(h.hintShown());
    h.click("button_Menu1_Reload");
    // Reload rereads the file and drops both actions without asking, and the hint goes because the
    // list matches the file again.
    QCOMPARE(h.lines(), listOf(TextLines::fromBytes(kFile)));
    QVERIFY(!h.hintShown()); // the list is the file again
    QCOMPARE(h.text("label_Menu1_blocked"), "2");
    QCOMPARE(h.text("label_Menu1_boosted"), "1");
    QVERIFY(h.f.dialogs.asked.isEmpty());
}

void TestHomePage::reloadErrorKeepsList() {
    Home h;
    h.click("icon_ArrowRight2");
    const QByteArrayList changed = h.lines();
    // With the file gone, Reload fails and shows one critical message with the system's error
    // text.
    QFile::remove(h.f.app.hostsPath());
    h.click("button_Menu1_Reload");
    QCOMPARE(h.f.dialogs.asked.size(), 1);
    QCOMPARE(h.f.dialogs.asked[0].icon, QMessageBox::Critical);
    QCOMPARE(h.f.dialogs.asked[0].text, "No such file or directory");
    // The failed reload keeps the changed list and its count of 1.
    QCOMPARE(h.lines(), changed);
    QCOMPARE(h.text("label_Menu1_blocked"), "1");
}

QTEST_MAIN(TestHomePage)
#include "test_homepage.moc"
