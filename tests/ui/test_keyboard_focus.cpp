// Where the keys go: the page shown holds the focus, a page out of sight never takes a key.
#include "UiTestSupport.h"
#include "editor/ui/EditorPage.h"
#include "editor/ui/HostsEditor.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {
// The editor shows this text without its final "\n", which is how the tests below tell it is
// untouched.
const QByteArray kHosts = "# hosts\n127.0.0.1 localhost\n";

struct Window {
    Window() { f.startShown(kHosts); }
    void clickMenu(int page) {
        QTest::mouseClick(f.find<QLabel>(QStringLiteral("Menu%1_label").arg(page)), Qt::LeftButton);
        // Each click is followed by a wait for the window to be active again.
        waitActive();
    }
    void clickTool(int n) {
        QTest::mouseClick(f.find<QToolButton>(QStringLiteral("toolbar_Button%1").arg(n)),
                          Qt::LeftButton);
        waitActive();
    }
    // Entering and leaving the editor must leave the window active, with the keyboard.
    void waitActive() {
        if (!QTest::qWaitForWindowActive(&f.main()))
            qFatal("the window lost the keyboard");
    }
    // Keys as the user types them: to whatever holds the focus.
    static void typeKeys(const QString& keys) {
        QTest::keyClicks(static_cast<QWidget*>(nullptr), keys);
    }
    QWidget* focus() const { return QApplication::focusWidget(); }
    bool inEditor(const QWidget* w) {
        EditorPage* page = &f.main().editorPage();
        // A null focus widget counts as outside the editor.
        return w && (w == page || page->isAncestorOf(w));
    }
    UiFixture f;
};
} // namespace

class TestKeyboardFocus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hiddenEditorTakesNoKeys_data();
    void hiddenEditorTakesNoKeys();
    void tabStaysOnShownPage();
    void typingReplacesIdleExample();
};

void TestKeyboardFocus::hiddenEditorTakesNoKeys_data() {
    QTest::addColumn<int>("leaveBy"); // the toolbar button that leaves the editor
    // Toolbar buttons 15 and 14 are the two ways out of the editor that are tried.
    QTest::newRow("closed") << 15;
    QTest::newRow("slid down for the add-ons") << 14;
}

void TestKeyboardFocus::hiddenEditorTakesNoKeys() {
    QFETCH(int, leaveBy);
    Window w;
    w.clickMenu(2);
    QVERIFY(w.inEditor(w.focus()));
    const QByteArray before = w.f.main().editorPage().editor().textBytes();
    w.clickTool(leaveBy);
    QTRY_VERIFY(!w.f.main().editorPage().isVisible());
    QVERIFY(!w.inEditor(w.focus()));

    w.clickMenu(1);
    // Typed on the home page, with a Tab between, these keys must all land outside the hidden
    // editor.
    Window::typeKeys(QStringLiteral("typed"));
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
    Window::typeKeys(QStringLiteral("more"));
    QCOMPARE(w.f.main().editorPage().editor().textBytes(), before);
    // An empty undo history shows that no edit happened, not even one undone afterwards.
    QVERIFY(!w.f.main().editorPage().editor().isUndoAvailable());

    w.clickMenu(2);
    // Back in the editor the text is still the file minus its final "\n", and the editor has the
    // focus again.
    QCOMPARE(w.f.main().editorPage().editor().textBytes(), kHosts.chopped(1));
    QVERIFY(w.inEditor(w.focus()));
}

void TestKeyboardFocus::tabStaysOnShownPage() {
    Window w;
    w.clickMenu(2);
    w.clickTool(15);
    w.clickMenu(6);
    QWidget* backups = w.f.main().pagePanel(6);
    bool reachedPage = false;
    // Forty Tabs: each must land on a visible widget outside the editor and the home page, and at
    // least one must land inside the backups page shown.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
        QWidget* now = w.focus();
        QVERIFY(now);
        QVERIFY2(now->isVisible(), qPrintable(now->objectName()));
        QVERIFY2(!w.inEditor(now), qPrintable(now->objectName()));
        QVERIFY2(!w.f.main().pagePanel(1)->isAncestorOf(now), qPrintable(now->objectName()));
        reachedPage = reachedPage || backups->isAncestorOf(now);
    }
    QVERIFY(reachedPage);
}

void TestKeyboardFocus::typingReplacesIdleExample() {
    Window w;
    auto* box = w.f.find<QLineEdit>(QStringLiteral("edit_menu1_block"));
    // At start the focus is on the block box with its example selected, so the first keys replace
    // it.
    QCOMPARE(w.focus(), static_cast<QWidget*>(box));
    const QString example = box->text();
    // The selection can arrive after the focus, hence the retrying check.
    QTRY_VERIFY(box->hasSelectedText());
    Window::typeKeys(QStringLiteral("ads.test"));
    QCOMPARE(box->text(), QStringLiteral("ads.test"));

    // Typed after the example, the name is refused and nothing is written.
    box->setText(example + QStringLiteral("abc"));
    const TextLines before = w.f.main().hosts().lines();
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(w.f.main().hosts().lines().toBytes(), before.toBytes());
}

QTEST_MAIN(TestKeyboardFocus)
#include "test_keyboard_focus.moc"
