// Page selection through the side menu, the page tips, the scroll bar and the favourite links.
#include "UiTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

class TestNavigation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sideMenuSelectsAndColours();
    void editorTip_data();
    void editorTip();
    void passwordTip_data();
    void passwordTip();
    void scrollBarMovesTallPages();
    void favouriteLinks();
};

namespace {
// Matches the colour as a substring of the whole style sheet, ignoring case, so it cannot tell
// which property carries the colour.
bool styled(QWidget* w, const char* colour) {
    return w->styleSheet().contains(QLatin1String(colour), Qt::CaseInsensitive);
}
} // namespace

// The home entry (1) starts current, with #88D99D text on a #508C5F background; hovering another
// entry gives it the hover colour, and clicking it moves the current colours there and greys the
// old entry.
void TestNavigation::sideMenuSelectsAndColours() {
    UiFixture f;
    QVERIFY(f.start());
    f.main().show();
    auto* home = f.find<QLabel>(QStringLiteral("Menu1_label"));
    auto* backups = f.find<QLabel>(QStringLiteral("Menu6_label"));
    QVERIFY(styled(home, "#88D99D"));
    QVERIFY(styled(f.find<QWidget>(QStringLiteral("Menu1_background")), "#508C5F"));

    // One Enter event object is sent to both labels; sendEvent delivers it synchronously, so each
    // check sees the handler's result.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(backups, &enter);
    QVERIFY(styled(backups, "#508C5F"));
    QApplication::sendEvent(home, &enter); // the current entry keeps its colour
    QVERIFY(styled(home, "#88D99D"));

    // Clicking the label of entry 6 selects page 6; the number shown by CurrentPage matches the
    // entry number.
    QTest::mouseClick(backups, Qt::LeftButton);
    QCOMPARE(f.main().CurrentPage(), 6);
    QVERIFY(styled(backups, "#88D99D"));
    QVERIFY(styled(home, "#333333"));
    QVERIFY(styled(f.find<QWidget>(QStringLiteral("Menu1_background")), "#C0C0C0"));
    // The marker moves 30 pixels per entry below a 15-pixel start: entry 6 is five steps down, so
    // 15 + 30 * 5 = 165.
    QCOMPARE(f.find<QWidget>(QStringLiteral("image_marker"))->y(), 15 + 30 * 5);
    QCOMPARE(f.find<QLabel>(QStringLiteral("label_menuPos"))->text(),
             QStringLiteral("Home > Backups"));
    QEvent leave(QEvent::Leave);
    // Leaving the entry that is no longer current leaves it in plain #333333 rather than restoring
    // a highlight.
    QApplication::sendEvent(home, &leave);
    QVERIFY(styled(home, "#333333"));
}

// Columns are the stored ShowHelp value, the stored count in EditorMaximizeTip, whether the tip
// appears, and the count stored afterwards: count 3 shows and becomes 4, count 4 is not shown,
// help off and a non-number leave the value untouched.
void TestNavigation::editorTip_data() {
    QTest::addColumn<QString>("help");
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("after");
    QTest::newRow("third time") << "true"
                                << "3" << true << "4";
    QTest::newRow("shown enough") << "true"
                                  << "4" << false << "4";
    QTest::newRow("help off") << "false"
                              << "0" << false << "0";
    QTest::newRow("not a number") << "true"
                                  << "x" << false << "x";
}

void TestNavigation::editorTip() {
    QFETCH(QString, help);
    QFETCH(QString, count);
    QFETCH(bool, shown);
    QFETCH(QString, after);
    UiFixture f;
    // Options are set before start() so the window reads them when it is built.
    f.app.setOption(QStringLiteral("ShowHelp"), help);
    f.app.setOption(QStringLiteral("EditorMaximizeTip"), count);
    QVERIFY(f.start());
    // Selecting page 2 is what may show the tip in the message label and advance the stored count.
    f.main().SelectTab(2);
    QCOMPARE(f.find<QLabel>(QStringLiteral("label_Message"))->text(),
             shown ? f.main().context().LoadTranslation(QStringLiteral("EditorMaximizeTip"))
                   : QString());
    QCOMPARE(f.main().options().ReadOption(QStringLiteral("EditorMaximizeTip")), after);
    QVERIFY(f.main().maximumWidth() > 640); // the editor window is sizeable
}

// Same shape as the editor rows, but SetPassword is a flag: 0 shows the tip once and becomes 1, 1
// stays silent.
void TestNavigation::passwordTip_data() {
    QTest::addColumn<QString>("help");
    QTest::addColumn<QString>("setPassword");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("after");
    QTest::newRow("first visit") << "true"
                                 << "0" << true << "1";
    QTest::newRow("shown before") << "true"
                                  << "1" << false << "1";
    QTest::newRow("help off") << "false"
                              << "0" << false << "0";
}

void TestNavigation::passwordTip() {
    QFETCH(QString, help);
    QFETCH(QString, setPassword);
    QFETCH(bool, shown);
    QFETCH(QString, after);
    UiFixture f;
    f.app.setOption(QStringLiteral("ShowHelp"), help);
    f.app.setOption(QStringLiteral("SetPassword"), setPassword);
    QVERIFY(f.start());
    f.main().SelectTab(5);
    QCOMPARE(f.find<QLabel>(QStringLiteral("label_Message"))->text(),
             shown ? f.main().context().LoadTranslation(QStringLiteral("SetPassword")) : QString());
    QCOMPARE(f.main().options().ReadOption(QStringLiteral("SetPassword")), after);
}

// Only pages taller than the visible area enable the scroll bar; page 3's note gives 287 as a
// height with nothing to scroll.
void TestNavigation::scrollBarMovesTallPages() {
    UiFixture f;
    QVERIFY(f.start());
    auto* bar = f.find<QScrollBar>(QStringLiteral("ScrollBar"));
    QVERIFY(!bar->isEnabled()); // home page
    f.main().SelectTab(5);
    QVERIFY(bar->isEnabled());
    // Page 5 yields 527 - 290 + 1 = 238 as the bar's maximum.
    QCOMPARE(bar->maximum(), 527 - 290 + 1);
    bar->setValue(100);
    // The page panel moves up by the bar value, so value 100 puts it at y = -100.
    QCOMPARE(f.main().pagePanel(5)->y(), -100);
    f.main().SelectTab(3);
    QVERIFY(!bar->isEnabled()); // 287 high: nothing to scroll
    // Returning to page 5 starts it unscrolled: both the panel position and the bar value are
    // reset to 0 by the page switch.
    f.main().SelectTab(5);
    QCOMPARE(f.main().pagePanel(5)->y(), 0);
    QCOMPARE(bar->value(), 0);
}

void TestNavigation::favouriteLinks() {
    UiFixture f;
    // The Donate option is set before start() so icon 4 picks it up as its link.
    f.app.setOption(QStringLiteral("Donate"), QStringLiteral("https://donate.invalid/"));
    QVERIFY(f.start());
    f.main().show();
    auto* help = f.find<QLabel>(QStringLiteral("icon_1_help"));
    auto* blog = f.find<QLabel>(QStringLiteral("icon_2_wordpress"));
    auto* caption = f.find<QLabel>(QStringLiteral("label_favourites"));
    QEvent enter(QEvent::Enter);
    // Hovering the help icon shows the caption 3 pixels to its right and pushes the next icon 3
    // pixels past the caption.
    QApplication::sendEvent(help, &enter);
    QVERIFY(caption->isVisible());
    QCOMPARE(caption->text(), f.main().context().LoadTranslation(QStringLiteral("Help")));
    QCOMPARE(caption->x(), help->x() + help->width() + 3);
    QCOMPARE(blog->x(), caption->x() + caption->width() + 3);
    QEvent leave(QEvent::Leave);
    // Once the caption hides, the blog icon returns to x = 23 and the panel shrinks to 88 pixels
    // wide.
    QApplication::sendEvent(help, &leave);
    QVERIFY(!caption->isVisible());
    QCOMPARE(blog->x(), 23);
    QCOMPARE(f.find<QWidget>(QStringLiteral("panel_favourites"))->width(), 88);

    QTest::mouseClick(f.find<QLabel>(QStringLiteral("icon_4_paypal")), Qt::LeftButton);
    // The test platform records opened links instead of opening them, so the list holds exactly
    // the Donate address.
    QCOMPARE(f.app.platform.openedLinks, QStringList{"https://donate.invalid/"});
}

QTEST_MAIN(TestNavigation)
#include "test_navigation.moc"
