// The editor's actions column through the real window: the entry box, the actions on the
// editor's lines (the real ping on localhost for boost and redirect), and the way to backups.
#include "UiTestSupport.h"
#include "editor/ui/EditorActions.h"
#include "editor/ui/EditorImages.h"
#include "editor/ui/EditorPage.h"
#include "editor/ui/HostsEditor.h"
#include "editor/ui/Shape.h"
#include "hosts/DomainIp.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

// The default hosts text, with CRLF endings. The tests compare the editor's lines against it or
// against it with lines appended. Analysing it blocks localhost and a.example. Its a.example entry
// has the same form the block action writes: a blank line, a comment, then an IPv4 line and an
// IPv6 line.
const QByteArray kFile = "127.0.0.1 localhost\r\n"
                         "\r\n"
                         "# Blocking a.example\r\n"
                         "127.0.0.1 a.example\r\n"
                         "::1 a.example\r\n";

// The window on a temporary folder with the given hosts file, opened on the editor page.
class ActionsUi {
public:
    // The hosts file is written and the option set before start(), so the window loads them. Each
    // failure calls qFatal, which ends the whole run, since no test can go on without a window.
    explicit ActionsUi(const QByteArray& hosts = kFile) {
        writeFileBytes(f.app.hostsPath(), hosts);
        f.app.setOption(QStringLiteral("ShowHelp"), QStringLiteral("false"));
        if (!f.start())
            qFatal("the window did not start");
        f.main().show();
        if (!QTest::qWaitForWindowActive(&f.main()))
            qFatal("the window did not become active");
        QTest::mouseClick(f.find<QLabel>(QStringLiteral("Menu2_label")), Qt::LeftButton);
        // The window is shown again in its editor state. The offscreen platform keeps its native
        // window active without telling the widgets, which a desktop's window manager does.
        QApplication::setActiveWindow(f.window.get());
        // Focus checks such as hasFocus on the entry boxes only pass once the window is the
        // application's active window, so the constructor waits for that and aborts if it never
        // happens.
        if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == f.window.get(); }))
            qFatal("the editor window did not become active");
    }

    EditorPage& page() { return f.main().editorPage(); }
    HostsEditor& editor() { return page().editor(); }
    // This is the entry panel whose visibility and geometry the tests check after each action.
    QWidget* box() { return f.find<QWidget>(QStringLiteral("panel_CreateAction")); }
    QLineEdit* edit1() { return f.find<QLineEdit>(QStringLiteral("edit_CreateAction1")); }
    QLineEdit* edit2() { return f.find<QLineEdit>(QStringLiteral("edit_CreateAction2")); }
    QComboBox* select() { return f.find<QComboBox>(QStringLiteral("select_CreateAction")); }
    // These are the editor's current lines, which are separate from hosts().lines(). The block
    // test shows the hosts lines keep the file's text while the editor's lines change.
    QByteArray lines() { return page().editorLines().toBytes(); }
    // This is the image index shown on the first toolbar button. Every test that changes the
    // editor's lines expects 2 here.
    int savePicture() {
        return EditorImages::imageOf(f.find<QToolButton>(QStringLiteral("toolbar_Button1")));
    }
    QStringList items() {
        QStringList out;
        for (int i = 0; i < select()->count(); ++i)
            out.append(select()->itemText(i));
        return out;
    }
    // These are the domains in the hosts' blocked list, in list order. The list only changes when
    // the editor's lines are analysed, not when text is typed.
    QByteArrayList blocked() {
        QByteArrayList out;
        const DomainList& list = f.main().hosts().domains().blocked;
        for (qsizetype i = 0; i < list.size(); ++i)
            out.append(list.at(i).toByteArray());
        return out;
    }

    // kind must be 1 to 6, matching EditorAction: 1 is block, 2 unblock, 3 boost, 4 unboost, 5
    // redirect and 6 backups. Any other value reads outside the table.
    void chooseAction(int kind) {
        static const char* const labels[] = {"",
                                             "label_editor1_Block",
                                             "label_editor2_Unblock",
                                             "label_editor3_Boost",
                                             "label_editor4_Unboost",
                                             "label_editor5_Redirect",
                                             "label_editor6_Backups"};
        QTest::mouseClick(f.find<QLabel>(QLatin1String(labels[kind])), Qt::LeftButton);
    }
    // Clicking this arrow applies the current action, as Enter does. For block, unblock and
    // unboost the tests show the box stays open afterwards.
    void arrow() {
        QTest::mouseClick(f.find<QLabel>(QStringLiteral("icon_CreateAction_ArrowRight1")),
                          Qt::LeftButton);
    }
    // Types into an edit box, replacing its text, and presses Enter.
    void enter(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Appends a line to the editor's text by typing it at the end.
    void typeLine(const QString& line) {
        // The click at (60, 5) gives the editor focus. Ctrl+End then moves to the end of the text,
        // so Return and the typed line land after the existing lines.
        QTest::mouseClick(editor().viewport(), Qt::LeftButton, {}, QPoint(60, 5));
        QTest::keyClick(&editor(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(&editor(), Qt::Key_Return);
        QTest::keyClicks(&editor(), line);
    }
    // This resolves localhost through the application's own lookup and returns an empty array when
    // nothing is found. Boost and redirect write this address, so the tests use it to build their
    // expected lines.
    QByteArray localhostAddress() {
        return GetDomainIp(f.main().context(), "localhost").value_or(QByteArray());
    }

    // The fixture is constructed before the constructor body runs, so f is ready when the body
    // writes the hosts file and starts the window.
    UiFixture f;
};

} // namespace

// Each slot builds its own ActionsUi, so every test starts with a fresh window and hosts file.
class TestEditorActions : public QObject {
    Q_OBJECT
private slots:
    void entryBoxFollowsTheRow_data();
    void entryBoxFollowsTheRow();
    void blockByEnter();
    void blockRefusedWhenBlockedInEditor();
    void arrowWithTemplateDoesNothing();
    void unblockListsTheEditorsDomains();
    void unblockWithEmptyList();
    void unblockNameThatIsNotUtf8();
    void boostWithPing();
    void unboostFromList();
    void leavingTheFirstBox_data();
    void leavingTheFirstBox();
    void clickIntoTextClosesBox();
    void redirectInTwoSteps();
    void redirectWithoutAddress();
    void backupsLeavesTheEditor();
};

// Each row gives the kind, the box's expected top, the name of the one visible input, and the
// colours of the panel. The tops grow by 29 per row, following 32 + 29 × (kind − 1). For boost,
// that is 32 + 58 = 90.
void TestEditorActions::entryBoxFollowsTheRow_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("top");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("border");
    QTest::newRow("block") << 1 << 32 << "edit_CreateAction1" << QColor("#EED2D2")
                           << QColor("#DA9C9C");
    QTest::newRow("unblock") << 2 << 61 << "select_CreateAction" << QColor("#EED2D2")
                             << QColor("#DA9C9C");
    QTest::newRow("boost") << 3 << 90 << "edit_CreateAction1" << QColor("#CBEDCC")
                           << QColor("#7ABD77");
    QTest::newRow("unboost") << 4 << 119 << "select_CreateAction" << QColor("#CBEDCC")
                             << QColor("#7ABD77");
    QTest::newRow("redirect") << 5 << 148 << "edit_CreateAction1" << QColor("#CBE7ED")
                              << QColor("#75ADBF");
}

void TestEditorActions::entryBoxFollowsTheRow() {
    QFETCH(int, kind);
    QFETCH(int, top);
    QFETCH(QString, input);
    QFETCH(QColor, fill);
    QFETCH(QColor, border);
    ActionsUi ui;
    QVERIFY(!ui.box()->isVisible());
    // Another row first: choosing an action moves the box to the new row.
    ui.chooseAction(kind == 1 ? 4 : 1);
    ui.chooseAction(kind);

    QVERIFY(ui.box()->isVisible());
    // Only the top changes between rows. Every row shares x 180, width 200 and height 34.
    QCOMPARE(ui.box()->geometry(), QRect(180, top, 200, 34));
    QCOMPARE(ui.page().actions().currentAction(), EditorAction(kind));
    // Exactly the input named in the row is visible. The other two are hidden.
    for (QWidget* w : {static_cast<QWidget*>(ui.edit1()), static_cast<QWidget*>(ui.edit2()),
                       static_cast<QWidget*>(ui.select())})
        QCOMPARE(w->isVisible(), w->objectName() == input);
    if (input == QLatin1String("edit_CreateAction1")) {
        QCOMPARE(ui.edit1()->text(), QStringLiteral("www..com"));
        QCOMPARE(ui.edit1()->cursorPosition(), 4);
        QTRY_VERIFY(ui.edit1()->hasFocus());
    }
    const Shape* shape = ui.f.find<Shape>(QStringLiteral("shape_CreateAction"));
    const Shape* pointer = ui.f.find<Shape>(QStringLiteral("shape_CreateAction_Arrow"));
    QCOMPARE(shape->brushColor(), fill);
    QCOMPARE(shape->penColor(), border);
    QCOMPARE(pointer->brushColor(), fill);
    // The pointer is drawn with its fill colour as its border, unlike the panel.
    QCOMPARE(pointer->penColor(), fill);
}

void TestEditorActions::blockByEnter() {
    ActionsUi ui;
    ui.chooseAction(1);
    QTest::keyClicks(ui.edit1(), QStringLiteral("b"));
    QTest::keyClick(ui.edit1(), Qt::Key_Return);
    // The new entry follows kFile in the same form as a.example: a blank line, a "# Blocking"
    // comment, then IPv4 and IPv6 lines.
    QCOMPARE(ui.lines(),
             kFile + "\r\n# Blocking www.b.com\r\n127.0.0.1 www.b.com\r\n::1 www.b.com\r\n");
    QCOMPARE(ui.f.statusText(), QStringLiteral("www.b.com blocked"));
    QCOMPARE(ui.savePicture(), 2);
    QVERIFY(!ui.box()->isVisible());
    // The analysis of the editor's lines followed; the hosts list is untouched.
    QCOMPARE(ui.blocked(), (QByteArrayList{"localhost", "a.example", "www.b.com"}));
    QCOMPARE(ui.f.main().hosts().lines().toBytes(), kFile);
    // One edit in the history: one undo takes it back.
    QVERIFY(ui.editor().isUndoAvailable());
    ui.editor().undo();
    QCOMPARE(ui.lines(), kFile);
}

// Typing a line alone does not update the blocked list. The first block therefore serves only to
// get the typed line analysed. After that, blocking typed.example is refused, and the lines stay
// exactly as they were.
void TestEditorActions::blockRefusedWhenBlockedInEditor() {
    ActionsUi ui;
    ui.typeLine(QStringLiteral("127.0.0.1 typed.example"));
    ui.chooseAction(1);
    ui.enter(ui.edit1(), QStringLiteral("x.example")); // analyses the typed line
    const QByteArray before = ui.lines();
    ui.chooseAction(1);
    ui.enter(ui.edit1(), QStringLiteral("typed.example"));
    QCOMPARE(ui.lines(), before);
    QCOMPARE(ui.f.statusText(),
             ui.f.main().context().LoadTranslation(QStringLiteral("EnteredDomainBlocked")));
}

// With the template left as it is, or with an empty box, the arrow neither edits nor analyses the
// lines.
void TestEditorActions::arrowWithTemplateDoesNothing() {
    ActionsUi ui;
    ui.typeLine(QStringLiteral("127.0.0.1 typed.example"));
    const QByteArrayList before = ui.blocked();
    QVERIFY(!before.contains("typed.example"));
    ui.chooseAction(1);
    ui.arrow();
    QCOMPARE(ui.blocked(), before); // not even an analysis
    QVERIFY(ui.box()->isVisible());
    ui.edit1()->clear();
    ui.arrow();
    QCOMPARE(ui.blocked(), before);
    // With a name the arrow acts and analyses the editor's lines; the box stays open.
    ui.edit1()->setText(QStringLiteral("z.example"));
    ui.arrow();
    QVERIFY(ui.blocked().contains("typed.example"));
    QVERIFY(ui.blocked().contains("z.example"));
    QVERIFY(ui.box()->isVisible());
}

// The unblock list is built from the editor's lines, so the typed domain shows up in it too.
void TestEditorActions::unblockListsTheEditorsDomains() {
    ActionsUi ui;
    ui.typeLine(QStringLiteral("127.0.0.1 typed.example"));
    ui.chooseAction(2);
    QCOMPARE(ui.items(), (QStringList{"localhost", "a.example", "typed.example"}));
    ui.select()->setCurrentIndex(1);
    ui.arrow();
    // Unblocking a.example removes its blank line, its comment and both of its address lines.
    QCOMPARE(ui.lines(), QByteArray("127.0.0.1 localhost\r\n127.0.0.1 typed.example\r\n"));
    QCOMPARE(ui.f.statusText(), QStringLiteral("a.example is unblocked"));
    // The list is rebuilt after the unblock, and the box stays open for the next one.
    QCOMPARE(ui.items(), (QStringList{"localhost", "typed.example"}));
    QVERIFY(ui.box()->isVisible());
    QCOMPARE(ui.savePicture(), 2);
}

// With nothing to choose, the arrow leaves the lines unchanged, and the status carries no domain
// name.
void TestEditorActions::unblockWithEmptyList() {
    ActionsUi ui("# only a comment\r\n");
    ui.chooseAction(2);
    QVERIFY(ui.items().isEmpty());
    ui.arrow();
    QCOMPARE(ui.lines(), QByteArray("# only a comment\r\n"));
    QCOMPARE(ui.f.statusText(), QStringLiteral(" is unblocked"));
}

// The byte in the name is not valid UTF-8, so the list shows the replacement character. Unblocking
// that item still removes all three lines holding the original byte.
void TestEditorActions::unblockNameThatIsNotUtf8() {
    ActionsUi ui(
        "# Blocking caf\xE9.example\r\n127.0.0.1 caf\xE9.example\r\n::1 caf\xE9.example\r\n"
        "127.0.0.1 localhost\r\n");
    ui.chooseAction(2);
    QCOMPARE(ui.items(), (QStringList{"caf\uFFFD.example", "localhost"}));
    ui.arrow();
    QCOMPARE(ui.lines(), QByteArray("127.0.0.1 localhost\r\n"));
    QCOMPARE(ui.items(), QStringList{"localhost"});
}

void TestEditorActions::boostWithPing() {
    ActionsUi ui;
    const QByteArray address = ui.localhostAddress();
    // The test depends on localhost resolving. Without an address, the expected line could not be
    // built.
    QVERIFY(!address.isEmpty());
    ui.chooseAction(3);
    ui.enter(ui.edit1(), QStringLiteral("localhost"));
    // A boost adds one line only: the looked-up address followed by the name.
    QCOMPARE(ui.lines(), kFile + "\r\n# Boosting localhost\r\n" + address + " localhost\r\n");
    QCOMPARE(ui.f.statusText(), QStringLiteral("localhost is boosted"));
    QCOMPARE(ui.savePicture(), 2);
    QVERIFY(!ui.box()->isVisible());
}

void TestEditorActions::unboostFromList() {
    // The boost entry appended here is removed whole by unboost, which brings the lines back to
    // kFile.
    ActionsUi ui(kFile + "\r\n# Boosting cdn.example\r\n192.0.2.7 cdn.example\r\n");
    ui.chooseAction(4);
    QCOMPARE(ui.items(), QStringList{"cdn.example"});
    ui.arrow();
    QCOMPARE(ui.lines(), kFile);
    QCOMPARE(ui.f.statusText(), QStringLiteral("cdn.example is unboosted"));
    QVERIFY(ui.items().isEmpty());
    QVERIFY(ui.box()->isVisible());
}

// stays is whether the box remains open when the first edit box loses focus. Only redirect keeps
// it open.
void TestEditorActions::leavingTheFirstBox_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("stays");
    QTest::newRow("block") << 1 << false;
    QTest::newRow("boost") << 3 << false;
    QTest::newRow("redirect") << 5 << true;
}

void TestEditorActions::leavingTheFirstBox() {
    QFETCH(int, kind);
    QFETCH(bool, stays);
    ActionsUi ui;
    ui.chooseAction(kind);
    QTRY_VERIFY(ui.edit1()->hasFocus());
    // Focus is moved in code, not by a click, so only the loss of focus closes the box, and the
    // lines must stay unchanged.
    ui.editor().setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(!ui.edit1()->hasFocus());
    QCOMPARE(ui.box()->isVisible(), stays);
    QCOMPARE(ui.lines(), kFile);
}

void TestEditorActions::clickIntoTextClosesBox() {
    ActionsUi ui;
    ui.chooseAction(2);
    // Escape goes to the open list, which closes; the box stays.
    ui.select()->showPopup();
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(ui.box()->isVisible());
    QTest::mouseClick(ui.editor().viewport(), Qt::LeftButton, {}, QPoint(80, 5));
    QVERIFY(!ui.box()->isVisible());
}

void TestEditorActions::redirectInTwoSteps() {
    ActionsUi ui;
    const QByteArray address = ui.localhostAddress();
    ui.chooseAction(5);
    QTest::keyClicks(ui.edit1(), QStringLiteral("example"));
    QTest::keyClick(ui.edit1(), Qt::Key_Return);
    // Step one: the second box, with the template, the first keeps its domain.
    QVERIFY(ui.box()->isVisible());
    QVERIFY(ui.edit2()->isVisible());
    QVERIFY(!ui.edit1()->isVisible());
    QCOMPARE(ui.edit2()->text(), QStringLiteral("www..com"));
    QCOMPARE(ui.edit2()->cursorPosition(), 4);
    QTRY_VERIFY(ui.edit2()->hasFocus());
    QCOMPARE(ui.edit1()->text(), QStringLiteral("www.example.com"));
    QCOMPARE(ui.lines(), kFile);

    ui.enter(ui.edit2(), QStringLiteral("localhost"));
    QCOMPARE(ui.lines(), kFile + "\r\n# Redirecting localhost to www.example.com\r\n" + address +
                             " www.example.com\r\n");
    QCOMPARE(ui.f.statusText(), QStringLiteral("localhost redirected to www.example.com"));
    QVERIFY(!ui.box()->isVisible());
    QCOMPARE(ui.savePicture(), 2);
}

void TestEditorActions::redirectWithoutAddress() {
    ActionsUi ui;
    ui.chooseAction(5);
    ui.enter(ui.edit1(), QStringLiteral("moved.example"));
    // Not a host name: no lookup is made, and no address is found.
    ui.enter(ui.edit2(), QStringLiteral("no-such-host"));
    QCOMPARE(ui.lines(), kFile);
    QVERIFY(ui.box()->isVisible());
    QVERIFY(ui.edit2()->isVisible());
    // The status is the step's tag followed by the CantPing translation. Since nothing changed,
    // there is nothing to undo.
    QCOMPARE(ui.f.statusText(),
             QStringLiteral("[P_CreateRedirection/Ping] ") +
                 ui.f.main().context().LoadTranslation(QStringLiteral("CantPing")));
    QVERIFY(!ui.editor().isUndoAvailable());
    // The arrow in the second step starts it again.
    ui.arrow();
    QCOMPARE(ui.edit2()->text(), QStringLiteral("www..com"));
    QVERIFY(ui.box()->isVisible());
}

void TestEditorActions::backupsLeavesTheEditor() {
    ActionsUi ui;
    // A message is opened first to show that choosing backups closes it.
    ui.f.main().context().OpenMessage(QStringLiteral("a message"));
    QTRY_VERIFY(ui.f.main().messageOpen());
    ui.chooseAction(6);
    QVERIFY(!ui.box()->isVisible());
    // Backups leaves the editor for page 6 in the compact 640×400 window. The editor page moves to
    // y 415, below the window's 400-pixel height, while its action stays Backups.
    QCOMPARE(ui.f.main().CurrentPage(), 6);
    QCOMPARE(ui.f.window->size(), QSize(640, 400));
    QCOMPARE(ui.f.main().currentWindowState(), WindowState::Compact);
    QTRY_VERIFY(ui.page().returnBarShown());
    QTRY_COMPARE(ui.page().y(), 415);
    QTRY_VERIFY(!ui.f.main().messageOpen());
    QCOMPARE(ui.page().actions().currentAction(), EditorAction::Backups);
}

// QTEST_MAIN creates the QApplication and runs each slot in turn.
QTEST_MAIN(TestEditorActions)
#include "test_editor_actions.moc"
