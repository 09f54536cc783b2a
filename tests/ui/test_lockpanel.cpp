// The lock panel through the real window: locking at start, unlocking with records made by
// another tool, the failed-attempts log, and every way past the panel.
#include "UiTestSupport.h"
#include "backups/ui/BackupsPage.h"
#include "editor/ui/EditorPage.h"
#include "editor/ui/HostsEditor.h"
#include "hosts/ui/HomePage.h"
#include "security/ui/LockPanel.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

namespace {

// Made once with Python: hashlib.pbkdf2_hmac("sha256", b"Secret", salt, 100000, 32) and
// base64.b64encode for salt and key.
const QString kRecordSecret = QStringLiteral(
    "$pbkdf2-sha256$100000$U2FsdFNhbHRTYWx0U2FsdA==$ost2kZJZiHUpFO8SsATQjzVyJuoH6CySnLSvquwChF8=");

// The window on a temporary folder with protection values stored before start-up.
struct LockFixture : UiFixture {
    // Only stores the two values here; a null QString means that value is never written, unlike an
    // empty one.
    explicit LockFixture(const QString& security = QStringLiteral("true"),
                         const QString& password = kRecordSecret) {
        app.setOption(QStringLiteral("ShowHelp"), QStringLiteral("false"));
        // Update checks are off so that no status text from an online check turns up during a
        // test.
        app.setOption(QStringLiteral("CheckForUpdates"), QStringLiteral("false"));
        m_security = security;
        m_password = password;
    }
    // The window is built here rather than by the fixture, so the values can be written into its
    // registry after it exists but before formCreate builds the form.
    bool start() {
        window = std::make_unique<TMain>(app.platform, dialogs);
        if (!m_security.isNull())
            window->registry().WriteRegistry(kProgramKey, QStringLiteral("Security"), m_security);
        if (!m_password.isNull())
            window->registry().WriteRegistry(kProgramKey, QStringLiteral("Password"), m_password);
        if (!window->formCreate())
            return false;
        window->show();
        // Exposed, not active: some tests check the focus as the window holds it.
        return QTest::qWaitForWindowExposed(window.get());
    }
    QWidget* panel() const { return find<QWidget>(QStringLiteral("panel_Security")); }
    QLineEdit* box() const { return find<QLineEdit>(QStringLiteral("edit_Security_Password")); }
    bool visible(const char* name) const { return find<QWidget>(QLatin1String(name))->isVisible(); }
    // Types into the password box and presses Enter; waits for the check's answer.
    void attempt(const QString& typed) {
        // The spy is made before typing so an unlock during this attempt is counted.
        QSignalSpy unlocked(&main().lockPanel(), &LockPanel::unlocked);
        box()->setFocus();
        box()->clear();
        QTest::keyClicks(box(), typed);
        QTest::keyClick(box(), Qt::Key_Return);
        // The check takes a while; the wait ends on an unlock or on the box being emptied, which a
        // failed check does, and gives up after kPasswordWorkTimeoutMs.
        QTRY_VERIFY_WITH_TIMEOUT(unlocked.count() == 1 || box()->text().isEmpty(),
                                 kPasswordWorkTimeoutMs);
    }
    QString stored() { return main().registry().ReadRegistry(QStringLiteral("Password")); }
    QStringList logLines() const {
        // The log is sec.dat in the bin folder; empty pieces are dropped, and a CR may stay at a
        // line's end.
        QString text = QString::fromUtf8(readFileBytes(app.bin(QStringLiteral("sec.dat"))));
        return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Every point of the window below the top bar shows the panel or something inside it.
    bool panelCoversWindow() const {
        // Samples a grid every 37 pixels across and 23 down, starting at y 57, just below the
        // panel's top edge at 55.
        for (int x = 2; x < window->width(); x += 37) {
            for (int y = 57; y < window->height(); y += 23) {
                QWidget* at = window->childAt(x, y);
                // A point with no child gives a null widget, which is neither the panel nor inside
                // it, so it counts as uncovered.
                if (at != panel() && !panel()->isAncestorOf(at))
                    return false;
            }
        }
        return true;
    }

    QString m_security;
    QString m_password;
};

} // namespace

class TestLockPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void locksAtStartOnlyWhenSecurityIsTrue_data();
    void locksAtStartOnlyWhenSecurityIsTrue();
    void controlsAndTexts();
    void unlocksWithRecordMadeElsewhere();
    void clearPasswordUpgradedOnce();
    void wrongPassword_data();
    void wrongPassword();
    void secondRequestWhileCheckingDoesNothing();
    void mouseDoesNotReachBeneath();
    void tabStaysInsidePanel();
    void shortcutsAndMnemonicsDoNotFire();
    void pagesSelectedByTheProgramStayBeneath();
    void editorWindowStaysCovered();
    void logShownAfterUnlockAndCleared();
    void openActionCountsAfterClear();
    void forgotPasswordOpensOnlyWebLinks_data();
    void forgotPasswordOpensOnlyWebLinks();
};

void TestLockPanel::locksAtStartOnlyWhenSecurityIsTrue_data() {
    QTest::addColumn<QString>("security");
    QTest::addColumn<QString>("openingTab");
    QTest::addColumn<bool>("locked");
    // Only the exact text "true" locks: "True", "false" and a value never written all leave the
    // window open, and the opening page is kept either way.
    QTest::newRow("true, home") << "true"
                                << "1" << true;
    QTest::newRow("true, editor") << "true"
                                  << "2" << true;
    QTest::newRow("true, security") << "true"
                                    << "5" << true;
    QTest::newRow("True") << "True"
                          << "1" << false;
    QTest::newRow("false") << "false"
                           << "1" << false;
    QTest::newRow("never written") << QString() << "2" << false;
}

void TestLockPanel::locksAtStartOnlyWhenSecurityIsTrue() {
    QFETCH(QString, security);
    QFETCH(QString, openingTab);
    QFETCH(bool, locked);
    LockFixture f(security);
    f.app.setOption(QStringLiteral("OpeningTab"), openingTab);
    QVERIFY(f.start());
    QCOMPARE(f.main().lockPanel().isLocked(), locked);
    QCOMPARE(f.panel()->isVisible(), locked);
    QCOMPARE(f.main().CurrentPage(), openingTab.toInt());
    if (locked) {
        QVERIFY(f.panelCoversWindow());
        // When locked, the password box has the focus from the start.
        QCOMPARE(QApplication::focusWidget(), f.box());
    }
}

void TestLockPanel::controlsAndTexts() {
    LockFixture f;
    QVERIFY(f.start());
    QWidget* panel = f.panel();
    // The panel starts under the 55-pixel top bar and reaches down 345 pixels, to y 400 in the
    // 640-pixel-wide window.
    QCOMPARE(panel->geometry(), QRect(0, 55, 640, 345));
    QVERIFY(panel->styleSheet().contains(QLatin1String("#D9D9D9")));
    const struct {
        const char* name;
        QRect place;
    } places[] = {
        {"edit_Security_Password", {230, 141, 290, 24}},
        {"button_Security_Unlock", {445, 166, 75, 25}},
        {"icon_Security_Warning", {230, 193, 10, 10}},
        {"label_Security_Warning", {245, 211, 275, 33}},
    };
    for (const auto& p : places)
        QCOMPARE(f.find<QWidget>(QLatin1String(p.name))->geometry(), p.place);
    QCOMPARE(f.find<QWidget>(QStringLiteral("label_Security_ForgotPassword"))->pos(),
             QPoint(230, 171));
    QCOMPARE(f.find<QWidget>(QStringLiteral("label_Security_WrongPassword"))->pos(),
             QPoint(245, 191));
    QCOMPARE(f.find<QLabel>(QStringLiteral("edit_Security_Password_label"))->pos(),
             QPoint(230, 121));
    QCOMPARE(f.box()->echoMode(), QLineEdit::Password);
    QCOMPARE(f.find<QLabel>(QStringLiteral("edit_Security_Password_label"))->text(),
             QStringLiteral("Password"));
    QCOMPARE(f.find<QPushButton>(QStringLiteral("button_Security_Unlock"))->text(),
             QStringLiteral("Unlock"));
    QCOMPARE(f.find<QLabel>(QStringLiteral("label_Security_ForgotPassword"))->text(),
             QStringLiteral("[Forgot your password?]"));
    // The warning icon and both warning texts stay hidden until an attempt fails.
    for (const char* hidden :
         {"icon_Security_Warning", "label_Security_WrongPassword", "label_Security_Warning"})
        QVERIFY2(!f.visible(hidden), hidden);
}

void TestLockPanel::unlocksWithRecordMadeElsewhere() {
    LockFixture f;
    QVERIFY(f.start());
    QSignalSpy unlocked(&f.main().lockPanel(), &LockPanel::unlocked);
    f.attempt(QStringLiteral("Secret"));
    QCOMPARE(unlocked.count(), 1);
    QVERIFY(!f.panel()->isVisible());
    QVERIFY(f.box()->text().isEmpty());
    QCOMPARE(f.stored(), kRecordSecret); // a record is kept as it is
    // Everything beneath takes input again.
    auto* backups = f.find<QLabel>(QStringLiteral("Menu6_label"));
    // The side menu is enabled again, and a click on the backups entry switches to page 6.
    QVERIFY(backups->isEnabled());
    QTest::mouseClick(backups, Qt::LeftButton);
    QCOMPARE(f.main().CurrentPage(), 6);
}

void TestLockPanel::clearPasswordUpgradedOnce() {
    LockFixture f(QStringLiteral("true"), QStringLiteral("plain Text"));
    QVERIFY(f.start());
    f.attempt(QStringLiteral("plain text")); // case counts
    QVERIFY(f.panel()->isVisible());
    // A failed attempt leaves the stored clear password unchanged.
    QCOMPARE(f.stored(), QStringLiteral("plain Text"));
    f.attempt(QStringLiteral("plain Text"));
    QVERIFY(!f.panel()->isVisible());
    const QString record = f.stored();
    // A successful unlock with a clear password replaces it by a record with 600000 rounds, while
    // the 100000-round record above was kept as it was.
    QVERIFY(record.startsWith(QLatin1String("$pbkdf2-sha256$600000$")));

    // The next start unlocks through the record and leaves it as it is.
    LockFixture again(QStringLiteral("true"), record);
    QVERIFY(again.start());
    again.attempt(QStringLiteral("plain Text"));
    QVERIFY(!again.panel()->isVisible());
    QCOMPARE(again.stored(), record);
}

void TestLockPanel::wrongPassword_data() {
    QTest::addColumn<QString>("saveFailedAttempts");
    QTest::addColumn<bool>("logged");
    // As with Security, only the exact "true" turns logging on.
    QTest::newRow("logging on") << "true" << true;
    QTest::newRow("logging off") << "false" << false;
    QTest::newRow("logging True") << "True" << false;
}

void TestLockPanel::wrongPassword() {
    QFETCH(QString, saveFailedAttempts);
    QFETCH(bool, logged);
    LockFixture f;
    f.app.setOption(QStringLiteral("SaveFailedAttempts"), saveFailedAttempts);
    // The counter starts at 4, so a logged failure raises it to 5 and an unlogged one leaves it at
    // 4.
    f.app.setOption(QStringLiteral("FailCount"), QStringLiteral("4"));
    f.app.setOption(QStringLiteral("OpenOnFailedAttempts"), QStringLiteral("true"));
    // With these open-on-failure settings the test expects one opened link and one played sound
    // for each logged failure, and none when logging is off.
    f.app.setOption(QStringLiteral("OpenOnFailedAttempts_Type"), QStringLiteral("0"));
    f.app.setOption(QStringLiteral("OpenOnFailedAttempts_Time"), QStringLiteral("0"));
    f.app.setOption(QStringLiteral("OpenOnFailedAttempts_File"),
                    QStringLiteral("https://opened.example/"));
    QVERIFY(f.start());

    // An empty box changes nothing.
    f.box()->clear();
    QTest::mouseClick(f.find<QPushButton>(QStringLiteral("button_Security_Unlock")),
                      Qt::LeftButton);
    QTest::keyClick(f.box(), Qt::Key_Return);
    // Gives any started check time to show its label; an empty box is expected to start none, by
    // click or by Enter.
    QTest::qWait(50);
    QVERIFY(!f.visible("label_Security_WrongPassword"));

    const QString typed = QStringLiteral("secret-guess-7");
    f.attempt(typed);
    QTRY_VERIFY(f.visible("label_Security_WrongPassword"));
    QVERIFY(f.visible("icon_Security_Warning"));
    QVERIFY(f.box()->text().isEmpty());
    QVERIFY(f.panel()->isVisible());
    QCOMPARE(f.visible("label_Security_Warning"), logged);
    QCOMPARE(f.main().context().ReadOption(Option::FailCount),
             logged ? QStringLiteral("5") : QStringLiteral("4"));
    QCOMPARE(f.app.platform.openedLinks.size(), logged ? 1 : 0);
    QCOMPARE(f.app.platform.playedSounds.size(), logged ? 1 : 0);
    const QStringList lines = f.logLines();
    QCOMPARE(lines.size(), logged ? 1 : 0);
    // Each log line is a single bracketed field with an optional CR, and the typed guess never
    // appears in it.
    for (const QString& line : lines) {
        QVERIFY(!line.contains(typed));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\[[^\\]]+\\]\r?$")).match(line).hasMatch(),
                 qPrintable(line));
    }
}

// The check takes a noticeable time; clicks and Enter meanwhile start nothing more, and the
// window's event loop keeps running.
void TestLockPanel::secondRequestWhileCheckingDoesNothing() {
    LockFixture f;
    f.app.setOption(QStringLiteral("SaveFailedAttempts"), QStringLiteral("true"));
    QVERIFY(f.start());
    QTest::keyClicks(f.box(), QStringLiteral("wrong"));
    QTest::keyClick(f.box(), Qt::Key_Return);
    // A 1 ms timer counts turns of the event loop while the check runs; a count above zero shows
    // the loop was not blocked.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(1);
    auto* unlock = f.find<QPushButton>(QStringLiteral("button_Security_Unlock"));
    // The click and the second Enter come while the first check is still running and must not
    // start another, so one log line and a count of "1" are expected.
    QTest::mouseClick(unlock, Qt::LeftButton);
    QTest::keyClick(f.box(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(f.box()->text().isEmpty(), kPasswordWorkTimeoutMs);
    QVERIFY(ticks > 0);
    QCOMPARE(f.logLines().size(), 1);
    QCOMPARE(f.main().context().ReadOption(Option::FailCount), QStringLiteral("1"));
}

void TestLockPanel::mouseDoesNotReachBeneath() {
    LockFixture f;
    QVERIFY(f.start());
    // Clicks on the backups, editor and security entries all leave page 1 current.
    for (const char* entry : {"Menu6_label", "Menu2_label", "Menu5_label"}) {
        auto* label = f.find<QLabel>(QLatin1String(entry));
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(f.main().CurrentPage(), 1);
    }
    // A click where the side menu lies lands on the panel.
    QVERIFY(f.panelCoversWindow());
    auto* home = f.main().homePage().findChild<QPushButton*>(QStringLiteral("button_Menu1_Save"));
    // The home page's Save button exists but is disabled beneath the panel.
    QVERIFY(home && !home->isEnabled());
}

void TestLockPanel::tabStaysInsidePanel() {
    LockFixture f;
    QVERIFY(f.start());
    // Twelve Tabs, then twelve Shift+Backtabs; the focus must stay inside the panel after each
    // one.
    for (Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
        for (int i = 0; i < 12; ++i) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            QTest::keyClick(focus, modifiers ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
            QVERIFY2(f.panel()->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(QApplication::focusWidget()->objectName()));
        }
    }
}

// Shortcuts of every context and a mnemonic on parts beneath the panel, as the pages have
// them, do not fire while it is shown and fire again once it is gone.
void TestLockPanel::shortcutsAndMnemonicsDoNotFire() {
    LockFixture f;
    QVERIFY(f.start());
    int fired = 0;
    // Ctrl+S uses the default window context on the editor page, Ctrl+1 the application context on
    // the home page, Ctrl+6 a window action, and Alt+Z the mnemonic of a button on the backups
    // page.
    auto* save = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), &f.main().editorPage());
    auto* page = new QShortcut(QKeySequence(QStringLiteral("Ctrl+1")), &f.main().homePage());
    page->setContext(Qt::ApplicationShortcut);
    auto* action = new QAction(&f.main());
    action->setShortcut(QKeySequence(QStringLiteral("Ctrl+6")));
    action->setShortcutContext(Qt::WindowShortcut);
    f.main().addAction(action);
    auto* mnemonic = new QPushButton(QStringLiteral("&Zap"), &f.main().backupsPage());
    for (QShortcut* s : {save, page})
        connect(s, &QShortcut::activated, [&fired] { ++fired; });
    connect(action, &QAction::triggered, [&fired] { ++fired; });
    connect(mnemonic, &QPushButton::clicked, [&fired] { ++fired; });
    // The backups page is shown so that the mnemonic's button is visible, which a mnemonic needs.
    f.main().SelectTab(6);

    const QKeyCombination keys[] = {Qt::CTRL | Qt::Key_S, Qt::CTRL | Qt::Key_1,
                                    Qt::CTRL | Qt::Key_6, Qt::ALT | Qt::Key_Z};
    for (QKeyCombination key : keys)
        QTest::keyClick(f.box(), key.key(), key.keyboardModifiers());
    QCOMPARE(fired, 0);

    f.attempt(QStringLiteral("Secret"));
    QVERIFY(!f.panel()->isVisible());
    for (QKeyCombination key : keys)
        QTest::keyClick(&f.main().backupsPage(), key.key(), key.keyboardModifiers());
    QVERIFY(fired > 0);
}

void TestLockPanel::pagesSelectedByTheProgramStayBeneath() {
    LockFixture f;
    QVERIFY(f.start());
    // Pages chosen by the program, with repeats, must each stay disabled beneath the panel, with
    // the window's focus widget inside the panel.
    for (int page : {6, 5, 2, 3, 1, 4, 2}) {
        f.main().SelectTab(page);
        QVERIFY(f.panel()->isVisible());
        QVERIFY2(f.panelCoversWindow(), qPrintable(QString::number(page)));
        QVERIFY(!f.main().pagePanel(page)->isEnabled());
        // The child that takes the keys once the window is active again.
        QWidget* focus = f.main().focusWidget();
        QVERIFY2(f.panel()->isAncestorOf(focus), focus ? qPrintable(focus->objectName()) : "none");
    }
    // Keys sent straight to the editor's text are dropped.
    auto* editorText = f.main().editorPage().findChild<HostsEditor*>(QStringLiteral("synMemo"));
    QVERIFY(editorText);
    const QString before = editorText->text();
    QTest::keyClicks(editorText, QStringLiteral("zz"));
    QTest::keyClicks(editorText->viewport(), QStringLiteral("zz"));
    QCOMPARE(editorText->text(), before);
}

// With the editor as opening page the window is sizeable; however large it grows, the panel
// covers it.
void TestLockPanel::editorWindowStaysCovered() {
    LockFixture f;
    f.app.setOption(QStringLiteral("OpeningTab"), QStringLiteral("2"));
    QVERIFY(f.start());
    QCOMPARE(f.main().currentWindowState(), WindowState::Editor);
    f.main().resize(1100, 760);
    // At 1100 by 760 the panel fills everything below the top bar: 760 - 55 = 705 pixels high.
    QTRY_COMPARE(f.panel()->geometry(), QRect(0, 55, 1100, 705));
    QVERIFY(f.panelCoversWindow());
    f.main().showMaximized();
    // Maximized, the panel is as wide as the window.
    QTRY_COMPARE(f.panel()->width(), f.main().width());
    QVERIFY(f.panelCoversWindow());
}

void TestLockPanel::logShownAfterUnlockAndCleared() {
    LockFixture f;
    f.app.setOption(QStringLiteral("SaveFailedAttempts"), QStringLiteral("true"));
    QVERIFY(f.start());
    auto* warning = f.find<QLabel>(QStringLiteral("icon_Menu5_Warning1"));
    auto* list = f.find<QListWidget>(QStringLiteral("list_Menu5_FailedAttempts"));
    QVERIFY(warning->isHidden());
    f.attempt(QStringLiteral("one"));
    f.attempt(QStringLiteral("two"));
    QCOMPARE(list->count(), 0); // refreshed by the unlock, not by the attempts
    f.attempt(QStringLiteral("Secret"));
    QVERIFY(!f.panel()->isVisible());
    QCOMPARE(list->count(), 2);
    // The list shows the log lines with their CRs removed, in file order.
    QCOMPARE(list->item(0)->text() + QLatin1Char('\n') + list->item(1)->text(),
             f.logLines().join(QLatin1Char('\n')).remove(QLatin1Char('\r')));
    QVERIFY(!warning->isHidden());
    QCOMPARE(warning->toolTip(), QStringLiteral("There were failed unlock attempts"));

    f.main().SelectTab(5);
    // The test enables the failed-attempts box by hand before clicking Clear.
    f.main()
        .pagePanel(5)
        ->findChild<QWidget*>(QStringLiteral("panel_FailedAttemps"))
        ->setEnabled(true);
    QTest::mouseClick(f.find<QPushButton>(QStringLiteral("button_Menu5_Clear")), Qt::LeftButton);
    // Clear empties the list, hides the warning, deletes sec.dat and sets the counter back to "0".
    QCOMPARE(list->count(), 0);
    QVERIFY(warning->isHidden());
    QVERIFY(!QFile::exists(f.app.bin(QStringLiteral("sec.dat"))));
    QCOMPARE(f.main().context().ReadOption(Option::FailCount), QStringLiteral("0"));

    // The next start shows an existing log without an unlock.
    LockFixture next(QStringLiteral("false"));
    writeFileBytes(next.app.bin(QStringLiteral("sec.dat")), "[old entry] kept as it is\r\n");
    QVERIFY(next.start());
    auto* nextList = next.find<QListWidget>(QStringLiteral("list_Menu5_FailedAttempts"));
    QCOMPARE(nextList->count(), 1);
    QCOMPARE(nextList->item(0)->text(), QStringLiteral("[old entry] kept as it is"));
    QVERIFY(!next.find<QLabel>(QStringLiteral("icon_Menu5_Warning1"))->isHidden());
}

// Time "1": the attempt that brings the counter to 2 opens, once; after Clear it opens again
// at the second failure.
void TestLockPanel::openActionCountsAfterClear() {
    LockFixture f;
    f.app.setOption(QStringLiteral("SaveFailedAttempts"), QStringLiteral("true"));
    f.app.setOption(QStringLiteral("OpenOnFailedAttempts"), QStringLiteral("true"));
    f.app.setOption(QStringLiteral("OpenOnFailedAttempts_Type"), QStringLiteral("2"));
    f.app.setOption(QStringLiteral("OpenOnFailedAttempts_Time"), QStringLiteral("1"));
    f.app.setOption(QStringLiteral("OpenOnFailedAttempts_File"), f.app.root());
    QVERIFY(f.start());
    QStringList& opened = f.app.platform.openedLinks;
    // The counts add up over attempts: nothing on the first failure, one opening on the second,
    // and none more on the third.
    const int expected[] = {0, 1, 1};
    for (int n : expected) {
        f.attempt(QStringLiteral("bad"));
        QCOMPARE(opened.size(), n);
    }
    f.attempt(QStringLiteral("Secret"));
    f.main().SelectTab(5);
    QWidget* box =
        f.main().pagePanel(5)->findChild<QWidget*>(QStringLiteral("panel_FailedAttemps"));
    box->setEnabled(true);
    QTest::mouseClick(f.find<QPushButton>(QStringLiteral("button_Menu5_Clear")), Qt::LeftButton);
    // Locks again without a restart; the counts below keep adding to the opened links from before.
    f.main().lockPanel().lock();
    // After Clear the counter starts over, so a second opening comes at the second failure and not
    // on the first or third.
    for (int n : {1, 2, 2}) {
        f.attempt(QStringLiteral("bad"));
        QCOMPARE(opened.size(), n);
    }
}

void TestLockPanel::forgotPasswordOpensOnlyWebLinks_data() {
    QTest::addColumn<QString>("help");
    QTest::addColumn<bool>("opened");
    // Only http and https links are opened; an empty value, a file URL, a program path and a
    // javascript link open nothing.
    QTest::newRow("https") << "https://help.example/tarnwick" << true;
    QTest::newRow("http") << "http://help.example/" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("program") << "/usr/bin/xterm" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
}

void TestLockPanel::forgotPasswordOpensOnlyWebLinks() {
    QFETCH(QString, help);
    QFETCH(bool, opened);
    LockFixture f;
    f.app.setOption(QStringLiteral("Help"), help);
    QVERIFY(f.start());
    QTest::mouseClick(f.find<QLabel>(QStringLiteral("label_Security_ForgotPassword")),
                      Qt::LeftButton);
    QCOMPARE(f.app.platform.openedLinks, opened ? QStringList{help} : QStringList());
    // Clicking the link leaves the panel shown and the stored record unchanged.
    QVERIFY(f.panel()->isVisible());
    QCOMPARE(f.stored(), kRecordSecret);
}

QTEST_MAIN(TestLockPanel)
#include "test_lockpanel.moc"
