// Start-up and shut-down of the real window on a temporary application folder.
#include "ScriptedHttpServer.h"
#include "UiTestSupport.h"
#include "app/Notifications.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingOptionsFileEndsTheProgram();
    void unreadableHostsFileEndsTheProgram_data();
    void unreadableHostsFileEndsTheProgram();
    void missingLanguageFileIsReported_data();
    void missingLanguageFileIsReported();
    void optionsSurviveARun();
    void firstStartShowsWelcomeOnce();
    void openingTab_data();
    void openingTab();
    void onlineTimer_data();
    void onlineTimer();
    void onlineTickDuringStartUp_data();
    void onlineTickDuringStartUp();
    void buildLineAndTexts();
    void textsFollowTheLanguage_data();
    void textsFollowTheLanguage();
};

namespace {
// A control's text as the user sees it: the hint of tool buttons, the text of the others.
QString shownText(QWidget* w) {
    // The order of these checks matters: QToolButton is itself a QAbstractButton, so it must be
    // matched before the general case at the end.
    if (auto* button = qobject_cast<QToolButton*>(w))
        return button->toolTip();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    // Any other control must derive from QAbstractButton, otherwise this cast yields null.
    return qobject_cast<QAbstractButton*>(w)->text();
}
} // namespace

// Without options.ini, start-up fails after exactly one critical dialog that offers only an OK
// button.
void TestStartup::missingOptionsFileEndsTheProgram() {
    UiFixture f;
    QFile::remove(f.app.bin(QStringLiteral("options.ini")));
    QVERIFY(!f.start());
    QCOMPARE(f.dialogs.asked.size(), 1);
    QCOMPARE(f.dialogs.asked[0].icon, QMessageBox::Critical);
    QCOMPARE(f.dialogs.asked[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(f.dialogs.asked[0].text,
             QStringLiteral("Some files required to run Tarnwick cannot be found, please "
                            "re-install the software."));
    // formClose still runs after the failed start, and it must not write options.ini again.
    f.main().formClose();
    QVERIFY(!QFile::exists(f.app.bin(QStringLiteral("options.ini"))));
}

// Three ways the hosts file can be unreadable. Each one gives a single dialog whose text carries
// the reason for the failed open.
void TestStartup::unreadableHostsFileEndsTheProgram_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing")
        << "missing"
        << "Error (EFOpenError) with message No such file or directory occurred.";
    QTest::newRow("a folder") << "folder"
                              << "Error (EFOpenError) with message Is a directory occurred.";
    // An empty HostsPath is reported the same way as a missing file.
    QTest::newRow("empty HostsPath")
        << "empty"
        << "Error (EFOpenError) with message No such file or directory occurred.";
}

void TestStartup::unreadableHostsFileEndsTheProgram() {
    QFETCH(QString, what);
    QFETCH(QString, text);
    UiFixture f;
    // The hosts file is removed in every row. The folder row then puts a directory at that path.
    QFile::remove(f.app.hostsPath());
    if (what == QLatin1String("folder"))
        QDir().mkpath(f.app.hostsPath());
    if (what == QLatin1String("empty"))
        f.app.setOption(QStringLiteral("HostsPath"), QString());
    // The options file is read before start so the test can show that a failed start leaves it
    // unchanged, byte for byte.
    const QByteArray optionsBefore = readFileBytes(f.app.bin(QStringLiteral("options.ini")));
    QVERIFY(!f.start());
    QCOMPARE(f.dialogs.asked.size(), 1);
    QCOMPARE(f.dialogs.asked[0].icon, QMessageBox::Critical);
    QCOMPARE(f.dialogs.asked[0].text, text);
    // No hosts lines remain loaded after the failure.
    QCOMPARE(f.main().hosts().lines().size(), 0);
    QCOMPARE(readFileBytes(f.app.bin(QStringLiteral("options.ini"))), optionsBefore);
}

// Both a language file that does not exist and an empty Language option must be reported without
// ending start-up.
void TestStartup::missingLanguageFileIsReported_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("file removed") << "Klingon.dat";
    QTest::newRow("empty option") << "";
}

void TestStartup::missingLanguageFileIsReported() {
    QFETCH(QString, language);
    UiFixture f;
    f.app.setOption(QStringLiteral("Language"), language);
    // ShowHelp and Help are set so that the error report carries a help link, which is checked
    // further down.
    f.app.setOption(QStringLiteral("ShowHelp"), QStringLiteral("true"));
    f.app.setOption(QStringLiteral("Help"), QStringLiteral("https://help.invalid/"));
    QVERIFY(f.start());
    // Start-up goes on with empty texts; the priority-4 report stays and played the sound.
    QCOMPARE(f.statusText(), QStringLiteral("[P_LoadLanguage/EFOpenError] "));
    QCOMPARE(f.main().notifications().statusPriority(), 4);
    QCOMPARE(f.app.platform.playedSounds,
             QStringList{f.app.bin(QStringLiteral("res/status_error.wav"))});
    // With no language loaded, translated labels come out empty.
    QCOMPARE(f.find<QLabel>(QStringLiteral("Menu1_label"))->text(), QString());
    QCOMPARE(f.main().notifications().messageLink().value_or(QString()),
             QStringLiteral("https://help.invalid/"));
    // Start-up still ends on page 1.
    QCOMPARE(f.main().CurrentPage(), 1);
}

void TestStartup::optionsSurviveARun() {
    UiFixture f;
    // A last line with no line end is appended to the options file before start.
    writeFileBytes(f.app.bin(QStringLiteral("options.ini")),
                   readFileBytes(f.app.bin(QStringLiteral("options.ini"))) + "note without end");
    QVERIFY(f.start());
    // The option is changed through the window and read from disk after close, so close must write
    // it out.
    f.main().options().WriteOption(QStringLiteral("OpeningTab"), QStringLiteral("6"));
    f.main().close();
    QCOMPARE(f.app.optionOnDisk(QStringLiteral("OpeningTab")), QStringLiteral("6"));
    // An unchanged last line keeps having no line end.
    QVERIFY(
        readFileBytes(f.app.bin(QStringLiteral("options.ini"))).endsWith("\r\nnote without end"));

    // A fresh fixture that stores the same value must open on page 6.
    UiFixture again;
    again.app.setOption(QStringLiteral("OpeningTab"), QStringLiteral("6"));
    QVERIFY(again.start());
    QCOMPARE(again.main().CurrentPage(), 6);
}

void TestStartup::firstStartShowsWelcomeOnce() {
    UiFixture f;
    // A first_use marker and an update folder with nested content are set up. Start-up must show
    // the welcome panel and delete both the marker and the whole folder tree.
    writeFileBytes(f.app.bin(QStringLiteral("first_use")), "");
    QDir().mkpath(f.app.bin(QStringLiteral("update/inner")));
    writeFileBytes(f.app.bin(QStringLiteral("update/inner/x")), "x");
    QVERIFY(f.start());
    auto* welcome = f.find<QWidget>(QStringLiteral("panel_letsgo"));
    // isVisibleTo is used because the window has not been shown yet, and isVisible stays false
    // until it is.
    QVERIFY(welcome->isVisibleTo(&f.main()));
    QCOMPARE(f.find<QLabel>(QStringLiteral("label_letsgo_title"))->text(),
             f.main().context().LoadTranslation(QStringLiteral("ThankYou")));
    QVERIFY(!QFile::exists(f.app.bin(QStringLiteral("first_use"))));
    QVERIFY(!QFile::exists(f.app.bin(QStringLiteral("update"))));
    // The window is shown before the click so that the isVisible check after it means something.
    f.main().show();
    QTest::mouseClick(f.find<QWidget>(QStringLiteral("image_letsgo_start")), Qt::LeftButton);
    QVERIFY(!welcome->isVisible());

    // A marker without an update folder: the marker goes, start-up goes on.
    UiFixture second;
    writeFileBytes(second.app.bin(QStringLiteral("first_use")), "");
    QVERIFY(second.start());
    QVERIFY(!QFile::exists(second.app.bin(QStringLiteral("first_use"))));
}

// value is the stored OpeningTab, and page is the page that opens. Text that is not a number falls
// back to 1, while a number out of range is kept as it is.
void TestStartup::openingTab_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("page");
    QTest::newRow("home") << "1" << 1;
    QTest::newRow("editor") << "2" << 2;
    QTest::newRow("backups") << "6" << 6;
    QTest::newRow("not a number opens home") << "abc" << 1;
    QTest::newRow("out of range selects nothing") << "9" << 9;
}

void TestStartup::openingTab() {
    QFETCH(QString, value);
    QFETCH(int, page);
    UiFixture f;
    f.app.setOption(QStringLiteral("OpeningTab"), value);
    QVERIFY(f.start());
    QCOMPARE(f.main().CurrentPage(), page);
    QCOMPARE(f.main().StartPage(), page);
    // The width is fixed, with minimum equal to maximum, on every page except page 2.
    QCOMPARE(f.main().minimumWidth() == f.main().maximumWidth(), page != 2);
}

// Only the exact lowercase "false" keeps the timer stopped: "TRUE" and even "False" start it.
void TestStartup::onlineTimer_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("active");
    QTest::newRow("false") << "false" << false;
    QTest::newRow("true") << "true" << true;
    QTest::newRow("TRUE") << "TRUE" << true;
    QTest::newRow("False") << "False" << true;
}

void TestStartup::onlineTimer() {
    QFETCH(QString, value);
    QFETCH(bool, active);
    UiFixture f;
    f.app.setOption(QStringLiteral("CheckForUpdates"), value);
    QVERIFY(f.start());
    QCOMPARE(f.main().onlineTimer().isActive(), active);
}

void TestStartup::onlineTickDuringStartUp_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("asked");
    QTest::newRow("false") << "false" << false;
    QTest::newRow("true") << "true" << true;
}

// Start-up outlasts the online timer's interval: its tick runs at the first status text,
// before start-up reaches the option.
void TestStartup::onlineTickDuringStartUp() {
    QFETCH(QString, value);
    QFETCH(bool, asked);
    ScriptedHttpServer server;
    UiFixture f;
    f.app.setOption(QStringLiteral("CheckForUpdates"), value);
    f.app.setOption(QStringLiteral("ServiceUrl"), server.url().toString());
    // The window is built by hand instead of through start() so that the interval can be set
    // before formCreate runs.
    f.window = std::make_unique<TMain>(f.app.platform, f.dialogs);
    // A zero interval makes the tick due at the first event processing during start-up.
    f.main().onlineTimer().setInterval(0);
    QVERIFY(f.main().formCreate());
    QVERIFY(!f.main().onlineTimer().isActive()); // the tick came during start-up
    const QString gathering =
        f.main().context().LoadTranslation(QStringLiteral("GatheringOnlineInfo"));
    // Checks whether any request received by the scripted server asked for a path ending in
    // info.ini.
    auto infoAsked = [&server] {
        for (const ScriptedHttpServer::Request& r : std::as_const(server.requests)) {
            if (r.path.endsWith("info.ini"))
                return true;
        }
        return false;
    };
    // With the option true, the tick leaves the gathering status in place and the request follows.
    // QTRY_VERIFY keeps polling because the request arrives asynchronously.
    if (asked) {
        QCOMPARE(f.statusText(), gathering);
        QTRY_VERIFY(infoAsked());
    } else {
        // With the option false, waiting 200 ms gives a late request the chance to show up, and
        // none may.
        QVERIFY(f.statusText() != gathering);
        QTest::qWait(200);
        QVERIFY(!infoAsked());
    }
}

void TestStartup::buildLineAndTexts() {
    // Version 2.5 and SubVersion RC1 are joined with a dot into "2.5.rc1".
    UiFixture f;
    f.app.setOption(QStringLiteral("Version"), QStringLiteral("2.5"));
    f.app.setOption(QStringLiteral("SubVersion"), QStringLiteral("RC1"));
    QVERIFY(f.start());
    // Lower-cased, and with no installation id the line ends in " - #".
    QCOMPARE(f.find<QLabel>(QStringLiteral("label_BuildInfo"))->text(),
             QStringLiteral("version 2.5.rc1 - #"));
    QCOMPARE(f.find<QLabel>(QStringLiteral("Menu6_label"))->text(),
             f.main().context().LoadTranslation(QStringLiteral("Menu6_Label")));
}

// Each row names a control by object name, with its English text and the text expected from the
// Other.dat file built in textsFollowTheLanguage.
void TestStartup::textsFollowTheLanguage_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("other");
    QTest::newRow("side menu") << "Menu6_label"
                               << "Backups"
                               << "Sauvegardes";
    QTest::newRow("home page edit box") << "edit_menu1_block"
                                        << "e.g. www.example.com"
                                        << "p. ex. www.exemple.fr";
    // The language line stores "Nom" with no colon, so the expected "Nom:" shows that the window
    // adds the colon itself.
    QTest::newRow("backups page, with a colon") << "label_Menu6_BackupName"
                                                << "Name:"
                                                << "Nom:";
    // This label uses the same key as the side menu entry, so a single line in the file changes
    // both.
    QTest::newRow("editor page, a shared key") << "label_editor6_Backups"
                                               << "Backups"
                                               << "Sauvegardes";
    QTest::newRow("editor's return bar") << "label_EditorGoBack"
                                         << "Return to the editor"
                                         << "Retour";
    QTest::newRow("toolbar hint") << "toolbar_Button1"
                                  << "Save the hosts file"
                                  << "Enregistrer";
}

// Every part of the window sets its own texts at start-up and again when the language changes.
void TestStartup::textsFollowTheLanguage() {
    QFETCH(QString, control);
    QFETCH(QString, english);
    QFETCH(QString, other);
    UiFixture f;
    // Other.dat is English.dat with five lines put before its content, each ended by CR LF. The
    // expected other texts come only from those lines.
    QByteArray otherFile = readFileBytes(f.app.bin(QStringLiteral("lng/English.dat")));
    for (const char* line :
         {"#Menu6_Label=\"Sauvegardes\";", "#DefaultDomainUrl=\"p. ex. www.exemple.fr\";",
          "#BackupName=\"Nom\";", "#ReturnToEditor=\"Retour\";", "#SaveHosts=\"Enregistrer\";"})
        otherFile.prepend(QByteArray(line) + "\r\n");
    writeFileBytes(f.app.bin(QStringLiteral("lng/Other.dat")), otherFile);
    QVERIFY(f.start());
    // w is kept and checked again after the change, so the text must change on the same widget.
    QWidget* w = f.find<QWidget>(control);
    QVERIFY(w);
    QCOMPARE(shownText(w), english);

    // Writing the option is followed by an explicit LoadLanguage call, which applies the new file
    // to every part of the window.
    f.main().options().WriteOption(QStringLiteral("Language"), QStringLiteral("Other.dat"));
    f.main().LoadLanguage();
    QCOMPARE(shownText(w), other);
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
