// The window as a new user meets it: keys and shortcuts, the side menu's colours and focus,
// the status bar, the wheel, the window's place and the welcome panel.
#include "UiTestSupport.h"
#include "app/Notifications.h"
#include "editor/ui/EditorActions.h"
#include "editor/ui/EditorPage.h"
#include "editor/ui/HostsEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace {
const QByteArray kHosts = "# hosts\n127.0.0.1 localhost\n::1 localhost\n";

struct Window {
    Window() { f.startShown(kHosts); }
    QLabel* label(const QString& name) { return f.find<QLabel>(name); }
    // Keys to whatever holds the focus.
    void keys(QKeyCombination combination) {
        // With no widget given, QTest sends the key to the focus widget.
        QTest::keyClick(static_cast<QWidget*>(nullptr), combination.key(),
                        combination.keyboardModifiers());
        // A key can switch pages, so waiting here keeps the next key from reaching a window that
        // is not active yet.
        waitActive();
    }
    void selectTab(int page) {
        f.main().SelectTab(page);
        waitActive();
    }
    // Entering and leaving the editor must leave the window active, with the keyboard.
    void waitActive() {
        // qFatal stops the whole run, because a QVERIFY here would return only from this helper
        // and the test would carry on sending keys to nowhere.
        if (!QTest::qWaitForWindowActive(&f.main()))
            qFatal("the window lost the keyboard");
    }
    HostsEditor& editor() { return f.main().editorPage().editor(); }
    UiFixture f;
};
} // namespace

class TestWindowDetails : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sideMenuByKeyboard();
    void editorEntryColourAfterLeaving();
    void editorKeys();
    void findBar();
    void statusCloseMarkAndLongText();
    void wheelScrollsPage();
    void placeKeptThroughEditor();
    void welcomeCaptionOverPicture();
};

void TestWindowDetails::sideMenuByKeyboard() {
    Window w;
    // Control with a digit selects the page of that number.
    w.keys(Qt::ControlModifier | Qt::Key_6);
    QCOMPARE(w.f.main().CurrentPage(), 6);
    w.keys(Qt::ControlModifier | Qt::Key_1);
    QCOMPARE(w.f.main().CurrentPage(), 1);
    w.keys(Qt::ControlModifier | Qt::Key_2);
    QCOMPARE(w.f.main().CurrentPage(), 2);
    // The editor covers the side menu: it is left by its own toolbar, which asks about
    // unsaved text, not by a key that passes it by.
    w.keys(Qt::ControlModifier | Qt::Key_1);
    QCOMPARE(w.f.main().CurrentPage(), 2);
    // The key cannot leave the editor, so the test goes back to page 1 directly.
    w.f.main().SelectTab(1);

    // The menu entry for page 4 must be reachable by Tab, show a focus style, and open its page on
    // Return.
    QLabel* entry = w.label(QStringLiteral("Menu4_label"));
    QVERIFY(entry->focusPolicy() & Qt::TabFocus);
    QVERIFY(entry->styleSheet().contains(QLatin1String(":focus")));
    entry->setFocus(Qt::TabFocusReason);
    QTest::keyClick(entry, Qt::Key_Return);
    QCOMPARE(w.f.main().CurrentPage(), 4);
}

void TestWindowDetails::editorEntryColourAfterLeaving() {
    Window w;
    QLabel* editorEntry = w.label(QStringLiteral("Menu2_label"));
    QTest::mouseClick(editorEntry, Qt::LeftButton);
    // A Leave event would normally drop the entry's hover colour; the entry of the page being
    // shown must keep its selected colour until another page is chosen.
    QEvent leave(QEvent::Leave); // the pointer leaves the entry while the editor is shown
    QApplication::sendEvent(editorEntry, &leave);
    QVERIFY(editorEntry->styleSheet().contains(QLatin1String("#88D99D")));
    w.f.main().SelectTab(6);
    QVERIFY(editorEntry->styleSheet().contains(QLatin1String("color: #333333")));
}

void TestWindowDetails::editorKeys() {
    Window w;
    w.selectTab(2);
    HostsEditor& editor = w.editor();
    // Entering the editor gives it the keyboard focus, so typed keys reach it without a click.
    QVERIFY(editor.hasFocus());
    QTest::keyClicks(&editor, "x");

    // F5 asks before dropping the change; No keeps it.
    w.keys(Qt::Key_F5);
    QCOMPARE(w.f.dialogs.asked.size(), 1);
    QCOMPARE(w.f.dialogs.asked[0].text,
             w.f.main().context().LoadTranslation(QStringLiteral("ReloadWarning")));
    QVERIFY(editor.textBytes().startsWith("x"));

    // Control+S writes the typed "x" in front of the first line, and the save clears the undo
    // history.
    w.keys(Qt::ControlModifier | Qt::Key_S);
    QVERIFY(readFileBytes(w.f.app.hostsPath()).startsWith("x# hosts"));
    QVERIFY(!editor.isUndoAvailable());

    // Escape closes an action's entry box.
    w.f.main().editorPage().actions().ShowAction(EditorAction::Block);
    QWidget* box = w.f.find<QWidget>(QStringLiteral("panel_CreateAction"));
    QVERIFY(box->isVisible());
    w.f.find<QLineEdit>(QStringLiteral("edit_CreateAction1"))->setFocus();
    w.keys(Qt::Key_Escape);
    QVERIFY(!box->isVisible());
}

void TestWindowDetails::findBar() {
    Window w;
    w.selectTab(2);
    HostsEditor& editor = w.editor();
    // Control+F shows the find bar and puts the focus in its text field.
    w.keys(Qt::ControlModifier | Qt::Key_F);
    auto* text = w.f.find<QLineEdit>(QStringLiteral("edit_Find"));
    QVERIFY(text->isVisible());
    QVERIFY(text->hasFocus());
    // At first the search ignores case, so the upper-case word finds "localhost"; Return moves to
    // the first match, F3 to the next and Shift+F3 back.
    QTest::keyClicks(text, "LOCALHOST");
    QTest::keyClick(text, Qt::Key_Return);
    int line = 0;
    int index = 0;
    editor.getCursorPosition(&line, &index);
    QCOMPARE(line, 1);
    w.keys(Qt::Key_F3);
    editor.getCursorPosition(&line, &index);
    QCOMPARE(line, 2);
    w.keys(Qt::ShiftModifier | Qt::Key_F3);
    editor.getCursorPosition(&line, &index);
    QCOMPARE(line, 1);

    // Match case: no line holds the upper-case name.
    w.f.find<QCheckBox>(QStringLiteral("check_FindMatchCase"))->setChecked(true);
    text->setFocus();
    // Return in the field runs the search again, now with the match-case option.
    QTest::keyClick(text, Qt::Key_Return);
    QVERIFY(w.f.statusText().startsWith(
        w.f.main().context().LoadTranslation(QStringLiteral("NotFound"))));

    // Highlight all marks both matches.
    w.f.find<QCheckBox>(QStringLiteral("check_FindMatchCase"))->setChecked(false);
    w.f.find<QCheckBox>(QStringLiteral("check_FindHighlightAll"))->setChecked(true);
    const long firstMatch = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 1) + 10;
    QVERIFY(editor.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, 8, firstMatch) != 0);
    QVERIFY(editor.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, 8, 0L) == 0);

    // Escape hides the bar, gives the focus back to the editor, and clears the highlights.
    QTest::keyClick(text, Qt::Key_Escape);
    QVERIFY(!text->isVisible());
    QVERIFY(editor.hasFocus());
    QVERIFY(editor.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, 8, firstMatch) == 0);
}

void TestWindowDetails::statusCloseMarkAndLongText() {
    Window w;
    QLabel* mark = w.label(QStringLiteral("label_panel_bottom_close"));
    const QString longText =
        QStringLiteral("The hosts file could not be written: ") + QString(200, QLatin1Char('x'));
    w.f.main().context().UpdateStatus(longText, StatusIcon::Error, Priority::Serious);
    QLabel* status = w.label(QStringLiteral("label_Tooltip"));
    // The shown text is cut off with an ellipsis, the full text goes to the tooltip, and the label
    // stops short of the close mark.
    QVERIFY(status->text().endsWith(QChar(0x2026)));
    QCOMPARE(status->toolTip(), longText);
    QVERIFY(status->geometry().right() < mark->x());
    QVERIFY(mark->isVisible());
    QVERIFY(mark->styleSheet().contains(QLatin1String("#E6E6E6")));
    // Clicking the mark clears both the text and the tooltip.
    QTest::mouseClick(mark, Qt::LeftButton);
    QVERIFY(status->text().isEmpty());
    QVERIFY(status->toolTip().isEmpty());

    // In a wider editor window the mark and the progress strip keep to the right end.
    auto* progress = w.f.find<QWidget>(QStringLiteral("panel_Progressbar"));
    // Gaps are measured from the window's right edge; if they are unchanged after switching to the
    // editor and resizing, both widgets are anchored to the right.
    const int markGap = w.f.main().width() - mark->x();
    const int progressGap = w.f.main().width() - progress->x();
    w.selectTab(2);
    w.f.main().resize(1000, 600);
    QCOMPARE(w.f.main().width() - mark->x(), markGap);
    QCOMPARE(w.f.main().width() - progress->x(), progressGap);
}

void TestWindowDetails::wheelScrollsPage() {
    Window w;
    w.f.main().SelectTab(6);
    QWidget* page = w.f.main().pagePanel(6);
    auto* bar = w.f.find<QScrollBar>(QStringLiteral("ScrollBar"));
    QVERIFY(bar->isEnabled());
    QVERIFY(bar->singleStep() >= 10);
    const QPointF at(20, 20);
    // An angle delta of -120 is one wheel notch downwards; the event goes to the page, not the
    // bar, and the page must move up by exactly the bar's new value.
    QWheelEvent wheel(at, page->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(page, &wheel);
    QVERIFY(bar->value() > 0);
    QCOMPARE(page->y(), -bar->value());
}

void TestWindowDetails::placeKeptThroughEditor() {
    Window w;
    TMain& main = w.f.main();
    main.move(200, 150);
    // The window system moves the window asynchronously, so the position is checked with retries.
    QTRY_COMPARE(main.pos(), QPoint(200, 150));
    main.SelectTab(2);
    QTRY_COMPARE(main.pos(), QPoint(200, 150));
    main.showMaximized();
    QTRY_VERIFY(main.isMaximized());
    // Closed by its toolbar, the maximised editor gives back the small window in its place.
    QTest::mouseClick(w.f.find<QToolButton>(QStringLiteral("toolbar_Button15")), Qt::LeftButton);
    QTRY_VERIFY(!main.isMaximized());
    QTRY_COMPARE(main.pos(), QPoint(200, 150));
    // The restored window returns to 640 by 400 as well as to its place.
    QCOMPARE(main.size(), QSize(640, 400));
}

void TestWindowDetails::welcomeCaptionOverPicture() {
    Window w;
    w.f.main().letsGo();
    const QRect caption = w.label(QStringLiteral("label_letsgo_click"))->geometry();
    const QRect picture = w.label(QStringLiteral("image_letsgo_start"))->geometry();
    // The caption is centred on the picture to within one pixel of rounding, and lies wholly above
    // it.
    QVERIFY(qAbs(caption.center().x() - picture.center().x()) <= 1);
    QVERIFY(caption.bottom() < picture.top());
}

QTEST_MAIN(TestWindowDetails)
#include "test_window_details.moc"
