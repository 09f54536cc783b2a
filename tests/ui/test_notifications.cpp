// The status bar's priorities and timer, and the sliding message panel.
#include "UiTestSupport.h"
#include "app/Notifications.h"

#include <QLabel>
#include <QTest>

class TestNotifications : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void priorities_data();
    void priorities();
    void iconsAndColours_data();
    void iconsAndColours();
    void timerRestartsAndClears();
    void urgentTextStaysAndSounds();
    void closeMarkClears();
    void newVersionNoticeIsALink();
    void messageSlidesOpenAndClosed();
    void messageLinkIcons();

private:
    // Recreated in init() and destroyed in cleanup(), so each test gets a fresh window with no
    // running timer or open message; n() is only valid in between.
    std::unique_ptr<UiFixture> f;
    Notifications& n() { return f->main().notifications(); }
};

void TestNotifications::init() {
    // The window is shown so that isVisible checks on its labels can be true.
    f = std::make_unique<UiFixture>();
    QVERIFY(f->start());
    f->main().show();
    // Clearing first resets the stored priority, so the first UpdateStatus of each test is always
    // accepted.
    n().clearStatus();
}

void TestNotifications::cleanup() {
    f.reset();
}

// Each row obeys one rule: the second text replaces the first exactly when its priority is at
// least the first's, so 3 then 2 keeps "first" while 4 then 5 gives "second".
void TestNotifications::priorities_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("lower is dropped") << 3 << 2 << false;
    QTest::newRow("equal replaces") << 3 << 3 << true;
    QTest::newRow("higher replaces") << 2 << 3 << true;
    QTest::newRow("results dropped under an error") << 4 << 3 << false;
    QTest::newRow("progress replaced by anything") << 1 << 1 << true;
    QTest::newRow("notice beats an error") << 4 << 5 << true;
}

void TestNotifications::priorities() {
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, replaced);
    n().UpdateStatus(QStringLiteral("first"), StatusIcon::Info, Priority(first));
    n().UpdateStatus(QStringLiteral("second"), StatusIcon::Info, Priority(second));
    QCOMPARE(f->statusText(), replaced ? QStringLiteral("second") : QStringLiteral("first"));
    // The reported priority is that of whichever text won.
    QCOMPARE(n().statusPriority(), replaced ? second : first);
}

// Columns are the icon number, the one picture that must be visible (empty for none), the label's
// x (5 with no picture, 22 with one) and its colour, which is #BB3939 only for the error icon.
void TestNotifications::iconsAndColours_data() {
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("colour");
    QTest::newRow("none") << 0 << "" << 5 << "#C0C0C0";
    QTest::newRow("warning") << 1 << "icon_tooltip_warning" << 22 << "#C0C0C0";
    QTest::newRow("error") << 3 << "icon_tooltip_error" << 22 << "#BB3939";
    QTest::newRow("update") << 6 << "icon_tooltip_update" << 22 << "#C0C0C0";
}

void TestNotifications::iconsAndColours() {
    QFETCH(int, icon);
    QFETCH(QString, picture);
    QFETCH(int, left);
    QFETCH(QString, colour);
    n().UpdateStatus(QStringLiteral("x"), StatusIcon::Error,
                     Priority::Result); // a previous icon is hidden again
    n().UpdateStatus(QStringLiteral("text"), StatusIcon(icon), Priority::Result);
    auto* label = f->find<QLabel>(QStringLiteral("label_Tooltip"));
    QCOMPARE(label->x(), left);
    QVERIFY(label->styleSheet().contains(colour));
    // Exactly one picture may be visible: the expected one, or none when the picture column is
    // empty.
    for (const char* name : {"icon_tooltip_warning", "icon_tooltip_info", "icon_tooltip_error",
                             "icon_tooltip_add", "icon_tooltip_file", "icon_tooltip_update"})
        QCOMPARE(f->find<QLabel>(QLatin1String(name))->isVisible(), picture == QLatin1String(name));
}

void TestNotifications::timerRestartsAndClears() {
    // The status timer runs 7000 ms; each new status restarts it, so after a 1000 ms wait the
    // remaining time is above 6500 ms, where a continuing count would leave about 6000.
    const QTimer& timer = n().statusTimer();
    n().UpdateStatus(QStringLiteral("one"), StatusIcon::Info, Priority::Result);
    QVERIFY(timer.isActive());
    QCOMPARE(timer.interval(), 7000);
    QTest::qWait(1000);
    n().UpdateStatus(QStringLiteral("two"), StatusIcon::Info, Priority::Result);
    QVERIFY(timer.remainingTime() > 6500); // the count started afresh
    // Emitting timeout directly avoids waiting 7 seconds; it clears the text, drops the priority
    // back to 1, stops the timer and hides the close mark.
    QMetaObject::invokeMethod(const_cast<QTimer*>(&timer), "timeout", Qt::DirectConnection);
    QCOMPARE(f->statusText(), QString());
    QCOMPARE(n().statusPriority(), 1);
    QVERIFY(!timer.isActive());
    QVERIFY(!f->find<QLabel>(QStringLiteral("label_panel_bottom_close"))->isVisible());
}

void TestNotifications::urgentTextStaysAndSounds() {
    f->app.platform.playedSounds.clear();
    // Serious text starts no timer, so it stays until cleared, and it plays one sound.
    n().UpdateStatus(QStringLiteral("serious"), StatusIcon::Error, Priority::Serious);
    QVERIFY(!n().statusTimer().isActive());
    QCOMPARE(f->app.platform.playedSounds.size(), 1);
    // A lower-priority text is dropped and plays no second sound.
    n().UpdateStatus(QStringLiteral("minor"), StatusIcon::Info, Priority::Result);
    QCOMPARE(f->statusText(), QStringLiteral("serious"));
    QCOMPARE(f->app.platform.playedSounds.size(), 1);
}

void TestNotifications::closeMarkClears() {
    n().UpdateStatus(QStringLiteral("serious"), StatusIcon::Error, Priority::Serious);
    auto* mark = f->find<QLabel>(QStringLiteral("label_panel_bottom_close"));
    // The close mark is visible while a Serious text is shown.
    QVERIFY(mark->isVisible());
    QTest::mouseClick(mark, Qt::LeftButton);
    QCOMPARE(f->statusText(), QString());
    // After closing, a Minor text is accepted again; under the Serious text it would have been
    // dropped.
    n().UpdateStatus(QStringLiteral("minor"), StatusIcon::Info, Priority::Minor);
    QCOMPARE(f->statusText(), QStringLiteral("minor"));
}

void TestNotifications::newVersionNoticeIsALink() {
    n().setDownloadLink(QStringLiteral("https://download.invalid/"));
    auto* label = f->find<QLabel>(QStringLiteral("label_Tooltip"));
    n().UpdateStatus(QStringLiteral("ordinary"), StatusIcon::Info, Priority::Result);
    // Clicking the status label opens nothing for ordinary text even when a download link is set.
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(f->app.platform.openedLinks.isEmpty());
    n().UpdateStatus(QStringLiteral("new version"), StatusIcon::Update, Priority::NewVersion);
    // With the NewVersion priority, the same click opens the stored download link.
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(f->app.platform.openedLinks, QStringList{"https://download.invalid/"});
}

void TestNotifications::messageSlidesOpenAndClosed() {
    auto* container = f->find<QWidget>(QStringLiteral("panel_bottom_shadow"));
    // The closed panel sits at y = 375 and slides up to 330 when open; QTRY waits for the
    // animation to finish.
    QCOMPARE(container->y(), 375);
    n().OpenMessage(QStringLiteral("hello"), std::nullopt);
    QTRY_COMPARE(container->y(), 330);
    QVERIFY(f->main().messageOpen());
    QCOMPARE(f->find<QLabel>(QStringLiteral("label_Message"))->text(), QStringLiteral("hello"));
    QTest::mouseClick(f->find<QLabel>(QStringLiteral("label_MessageClose")), Qt::LeftButton);
    // A new text while closing only replaces the text; the panel goes on closing.
    n().OpenMessage(QStringLiteral("again"), std::nullopt);
    QCOMPARE(f->find<QLabel>(QStringLiteral("label_Message"))->text(), QStringLiteral("again"));
    QTRY_COMPARE(container->y(), 375);
    QVERIFY(!f->main().messageOpen());
}

void TestNotifications::messageLinkIcons() {
    auto* shortcut = f->find<QLabel>(QStringLiteral("icon_Message_Shortcut"));
    // A message with a link shows the shortcut and shade icons once open; clicking the shortcut
    // opens the link.
    n().OpenMessage(QStringLiteral("read"), QStringLiteral("https://help.invalid/page"));
    QTRY_VERIFY(f->main().messageOpen());
    QVERIFY(shortcut->isVisible());
    QVERIFY(f->find<QLabel>(QStringLiteral("icon_Message_Shade"))->isVisible());
    QTest::mouseClick(shortcut, Qt::LeftButton);
    QCOMPARE(f->app.platform.openedLinks, QStringList{"https://help.invalid/page"});
    // A message without a link hides the shortcut immediately and clears the stored link.
    n().OpenMessage(QStringLiteral("plain"), std::nullopt);
    QVERIFY(!shortcut->isVisible());
    QVERIFY(!n().messageLink());
}

QTEST_MAIN(TestNotifications)
#include "test_notifications.moc"
