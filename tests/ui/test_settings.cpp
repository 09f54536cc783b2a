// The switches through the real window (knobs on the side menu and the settings and backups
// pages), their restore at start, and the settings page's language and opening-page choices.
#include "UiTestSupport.h"
#include "settings/Registry.h"
#include "settings/Switches.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Each switch n is built from two widgets found by numbered object names: the handle returned here
// and the track returned by bar.
QWidget* knob(UiFixture& f, int n) {
    return f.find<QWidget>(QStringLiteral("slider_button%1").arg(n));
}
QWidget* bar(UiFixture& f, int n) {
    return f.find<QWidget>(QStringLiteral("slider_background%1").arg(n));
}
// A switch counts as on only when its position and its colour agree: the handle sits 25 pixels
// right of the track's left edge, and the track's style sheet carries the on colour. Checking both
// catches a handle that moved without a restyle, or a restyle without a move.
bool looksOn(UiFixture& f, int n) {
    return knob(f, n)->x() == bar(f, n)->x() + 25 &&
           bar(f, n)->styleSheet().contains(QLatin1String("#69A979"));
}
// Mirrors looksOn with the handle level with the track's left edge and the off colour. A switch
// can match neither function, so the tests assert the expected state instead of negating the other
// one.
bool looksOff(UiFixture& f, int n) {
    return knob(f, n)->x() == bar(f, n)->x() &&
           bar(f, n)->styleSheet().contains(QLatin1String("#A0A0A0"));
}
// Collects the item texts in list order, so a whole list can be compared in one QCOMPARE.
QStringList entries(QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out.append(box->itemText(i));
    return out;
}
// setCurrentIndex alone does not emit activated, which QComboBox emits only for a user's pick.
// Emitting it by hand makes whatever listens for a user's choice run, as it would after a real
// click.
void choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void knobClicks_data();
    void knobClicks();
    void lockKnobWithoutPassword();
    void restoredAtStart();
    void languageChoice_data();
    void languageChoice();
    void languageFileProblems_data();
    void languageFileProblems();
    void openingTab_data();
    void openingTab();
    void moreLanguagesLink_data();
    void moreLanguagesLink();
};

// Each row gives a switch number, the page that must be shown before it is clicked, and the stored
// option it should flip. An empty option means the switch's effect is checked another way in
// knobClicks: switch 1 through the registry, switch 8 through the backup name box.
void TestSettings::knobClicks_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("option");
    QTest::newRow("1 side menu") << 1 << int(Page::Home) << "";
    QTest::newRow("2") << 2 << int(Page::Settings) << "OpenOnStartup";
    QTest::newRow("3") << 3 << int(Page::Settings) << "CheckForUpdates";
    QTest::newRow("4") << 4 << int(Page::Settings) << "ShowHelp";
    QTest::newRow("8") << 8 << int(Page::Backups) << "";
    QTest::newRow("9") << 9 << int(Page::Backups) << "AutoBackup";
}

// Clicks one switch on and then off again. Each time it checks the drawn look, the window's switch
// state, the stored option, and the switch's own side effect.
void TestSettings::knobClicks() {
    QFETCH(int, number);
    QFETCH(int, page);
    QFETCH(QString, option);
    UiFixture f;
    // ShowHelp starts false so that every switch in the table, switch 4 included, begins off,
    // which the looksOff check below needs.
    f.app.setOption("ShowHelp", "false");
    QVERIFY(f.start());
    // A password is stored first so that switch 1 is allowed to turn on. lockKnobWithoutPassword
    // covers the refusal when there is none.
    f.main().registry().WriteRegistry(kProgramKey, "Password", "record");
    // The page travels through the data table as an int and is cast back to Page here.
    f.main().SelectTab(Page(page));
    // Looked up before any click, so both halves check the same widget. Only the switch 8 checks
    // use it.
    auto* name = f.find<QLineEdit>("edit_Menu6_BackupName");
    QVERIFY(looksOff(f, number));

    QTest::mouseClick(knob(f, number), Qt::LeftButton);
    QVERIFY(looksOn(f, number));
    // The window's own switch state must agree with what is drawn.
    QVERIFY(f.main().switches().isOn(number));
    if (!option.isEmpty())
        QCOMPARE(f.main().options().ReadOption(option), "true");
    // Switch 1 stores its state as the registry's Security value rather than as an option.
    if (number == 1)
        QCOMPARE(f.main().registry().ReadRegistry("Security"), "true");
    // Switch 2 creates a desktop entry in the fixture's autostart folder, and turning it off must
    // delete the entry again.
    if (number == 2)
        QVERIFY(QFile::exists(f.app.platform.autostartDir + "/tarnwick.desktop"));
    // Switch 8 fills in a generated backup name and locks the box. Turning it off must unlock the
    // box and leave it empty.
    if (number == 8) {
        QVERIFY(!name->isEnabled());
        QVERIFY(name->text().startsWith("Backup_usergen_"));
    }

    // The second click must undo every effect of the first.
    QTest::mouseClick(knob(f, number), Qt::LeftButton);
    QVERIFY(looksOff(f, number));
    if (!option.isEmpty())
        QCOMPARE(f.main().options().ReadOption(option), "false");
    if (number == 1)
        QCOMPARE(f.main().registry().ReadRegistry("Security"), "false");
    if (number == 2)
        QVERIFY(!QFile::exists(f.app.platform.autostartDir + "/tarnwick.desktop"));
    if (number == 8) {
        QVERIFY(name->isEnabled());
        QVERIFY(name->text().isEmpty());
    }
}

// Without a stored password, clicking switch 1 is refused. The switch stays off, the status asks
// for a password, the Security page opens, and the registry value is never written, so it reads
// empty.
void TestSettings::lockKnobWithoutPassword() {
    UiFixture f;
    QVERIFY(f.start());
    f.main().SelectTab(Page::Home);
    QTest::mouseClick(knob(f, 1), Qt::LeftButton);
    QVERIFY(looksOff(f, 1));
    QCOMPARE(f.statusText(), "Please set a password first");
    QCOMPARE(f.main().CurrentPage(), int(Page::Security));
    QVERIFY(f.main().registry().ReadRegistry("Security").isEmpty());
}

// The stored switches come back on with their side effects done again.
void TestSettings::restoredAtStart() {
    UiFixture f;
    // Four switch options are stored true and CheckForUpdates false before start, so the test can
    // see how each one is restored.
    for (const char* option : {"OpenOnStartup", "HideHostsFile", "AutoBackup", "ShowHelp"})
        f.app.setOption(option, "true");
    f.app.setOption("CheckForUpdates", "false");
    QVERIFY(f.start());
    // The switch number is the failure message, so a failed check names the switch that is drawn
    // wrongly.
    for (int n : {2, 4, 9})
        QVERIFY2(looksOn(f, n), qPrintable(QString::number(n)));
    for (int n : {1, 3, 8})
        QVERIFY2(looksOff(f, n), qPrintable(QString::number(n)));
    // Switch 6, driven by HideHostsFile, is checked only through the window's state and not
    // through its look.
    QVERIFY(f.main().switches().isOn(6));
    // The side effects are redone at start: the autostart entry exists and the hidden file lists
    // hosts. Because CheckForUpdates is false, the online timer is not running.
    QVERIFY(QFile::exists(f.app.platform.autostartDir + "/tarnwick.desktop"));
    QCOMPARE(readFileBytes(f.app.root() + ".hidden"), "hosts\n");
    QVERIFY(!f.main().onlineTimer().isActive());
}

// Each row pairs a language with the texts expected after choosing it. The last column comes from
// Qt's own translations, not from the program's language file.
void TestSettings::languageChoice_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("general");
    QTest::addColumn<QString>("setLanguage");
    QTest::addColumn<QString>("firstPage");
    QTest::addColumn<QString>("cancel"); // a standard button of Qt's own
    QTest::newRow("German") << "German"
                            << "Allgemein"
                            << "Sprache:"
                            << "Start"
                            << "Abbrechen";
    QTest::newRow("French") << "French"
                            << "Général"
                            << "Langue:"
                            << "Accueil"
                            << "Annuler";
    QTest::newRow("English") << "English"
                             << "General"
                             << "Language:"
                             << "Home"
                             << "Cancel";
}

// Choosing a language stores it and changes every page at once; the lists keep their size
// and start 5 pixels after their labels. The page is saved as a picture for a look.
void TestSettings::languageChoice() {
    QFETCH(QString, language);
    QFETCH(QString, general);
    QFETCH(QString, setLanguage);
    QFETCH(QString, firstPage);
    QFETCH(QString, cancel);
    UiFixture f;
    // The window always starts in a language other than the row's, so choosing it is a real
    // change: English rows start in German, and the others start in English.
    f.app.setOption("Language", language == "English" ? "German.dat" : "English.dat");
    QVERIFY(f.start());
    f.main().SelectTab(Page::Settings);
    auto* languages = f.find<QComboBox>("select_menu4_language");
    auto* pages = f.find<QComboBox>("select_menu4_OpeningTab");
    // The expected list is in alphabetical order. The row's language is picked by looking up its
    // index, not by a fixed number.
    QCOMPARE(entries(languages), (QStringList{"English", "French", "German"}));
    choose(languages, entries(languages).indexOf(language));
    // The option holds the file name, while the list shows the name without .dat.
    QCOMPARE(f.main().options().ReadOption("Language"), language + ".dat");
    QCOMPARE(f.find<QLabel>("label_menu4_general")->text(), general);
    QCOMPARE(f.find<QLabel>("label_menu4_SetLanguage")->text(), setLanguage);
    // Translating again refills the opening-page list, and it must still hold six entries.
    QCOMPARE(pages->count(), 6);
    QCOMPARE(pages->itemText(0), firstPage);
    // The side menu text is compared with the translation lookup, so this check holds whatever the
    // language file contains.
    QCOMPARE(f.find<QLabel>("Menu4_label")->text(),
             f.main().context().LoadTranslation("Menu4_Label"));
    QCOMPARE(languages->currentText(), language);
    // Qt's own dialogs and standard buttons speak the language too.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    // For each label and list pair, the list's left edge is the label's left edge plus its text
    // width plus 5, and the right edge stays at 400. For example, a label at 10 whose text is 60
    // wide puts the list at 75 with width 325, so a longer label makes the list narrower.
    for (const char* name : {"SetLanguage", "OpeningTab"}) {
        auto* label = f.find<QLabel>(QStringLiteral("label_menu4_%1").arg(QLatin1String(name)));
        QWidget* list =
            name == QByteArrayView("SetLanguage") ? static_cast<QWidget*>(languages) : pages;
        QCOMPARE(list->x(), label->x() + label->fontMetrics().horizontalAdvance(label->text()) + 5);
        QCOMPARE(list->x() + list->width(), 400);
    }
    // The picture goes to the temp folder for a person to look at. Only a failed save fails the
    // test.
    const QString shot = QDir::tempPath() + "/tarnwick-settings-" + language + ".png";
    QVERIFY(f.main().pagePanel(int(Page::Settings))->grab().save(shot));
}

// Each row damages the language setup in one way. listed is what the language list must show, and
// selected is its current index, where -1 means nothing is selected.
void TestSettings::languageFileProblems_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<int>("selected");
    QTest::newRow("chosen file removed") << "missing" << QStringList{"French", "German"} << -1;
    QTest::newRow("empty file") << "empty" << QStringList{"English", "French", "German"} << 0;
    QTest::newRow("key without closing")
        << "unclosed" << QStringList{"English", "French", "German"} << 0;
    QTest::newRow("name not UTF-8") << "badname" << QStringList{"English", "French", "German"} << 0;
    QTest::newRow("case of the name differs")
        << "case" << QStringList{"English", "French", "German"} << 0;
}

void TestSettings::languageFileProblems() {
    QFETCH(QString, setup);
    QFETCH(QStringList, listed);
    QFETCH(int, selected);
    UiFixture f;
    // Most rows alter English.dat. In the missing row it is removed, so English drops out of the
    // list and nothing is selected.
    const QString english = f.app.bin("lng/English.dat");
    if (setup == "missing")
        QFile::remove(english);
    else if (setup == "empty")
        writeFileBytes(english, "");
    else if (setup == "unclosed")
        writeFileBytes(english, "#General=\"General\n#Language=\"Language\";\n");
    else if (setup == "badname")
        writeFileBytes(QFile::encodeName(f.app.bin("lng/")) + "Bad\xff\xfe.dat", "#General=\"x\";");
    else if (setup == "case")
        f.app.setOption("Language", "eNGLISH.DAT");
    // The start result is left unchecked. The assertions only look at the state of the lists
    // afterwards.
    f.start();
    auto* languages = f.find<QComboBox>("select_menu4_language");
    QCOMPARE(entries(languages), listed);
    QCOMPARE(languages->currentIndex(), selected);
    // The opening-page list is filled whatever is wrong with the language file.
    QCOMPARE(f.find<QComboBox>("select_menu4_OpeningTab")->count(), 6);
    // Only the removed file is reported. The status text is printed as the failure message so a
    // wrong prefix can be seen.
    if (setup == "missing")
        QVERIFY2(f.statusText().startsWith("[P_LoadLanguage/EFOpenError]"),
                 qPrintable(f.statusText()));
}

// stored is the raw option value, and shown is the expected list index. Values 1 to 6 map to
// indexes 0 to 5. Anything else, including 0, 7, a fraction or an empty value, selects nothing.
void TestSettings::openingTab_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("1") << "1" << 0;
    QTest::newRow("6") << "6" << 5;
    QTest::newRow("0") << "0" << -1;
    QTest::newRow("7") << "7" << -1;
    QTest::newRow("not a number") << "abc" << -1;
    QTest::newRow("not whole") << "2.5" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestSettings::openingTab() {
    QFETCH(QString, stored);
    QFETCH(int, shown);
    UiFixture f;
    f.app.setOption("OpeningTab", stored);
    f.start();
    auto* pages = f.find<QComboBox>("select_menu4_OpeningTab");
    QCOMPARE(pages->currentIndex(), shown);
    // Choosing writes the index plus one back, whatever the value was at start: index 5 stores "6"
    // and index 0 stores "1".
    choose(pages, 5);
    QCOMPARE(f.main().options().ReadOption("OpeningTab"), "6");
    choose(pages, 0);
    QCOMPARE(f.main().options().ReadOption("OpeningTab"), "1");
}

// Only the http and https rows expect the link to be handed to the platform. Every other row must
// leave openedLinks empty.
void TestSettings::moreLanguagesLink_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << "https://example.org/lng/" << true;
    QTest::newRow("http") << "http://127.0.0.1:8080/lng" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("program") << "/usr/bin/xterm" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
}

void TestSettings::moreLanguagesLink() {
    QFETCH(QString, link);
    QFETCH(bool, opened);
    UiFixture f;
    QVERIFY(f.start());
    // The link is written after start-up, so the click has to use the option's value at the time
    // of the click.
    f.main().context().WriteOption(Option::MoreLanguages, link);
    QTest::mouseClick(f.find<QLabel>("label_menu4_MoreLanguages"), Qt::LeftButton);
    // openedLinks records what the fixture's platform was asked to open. It must hold exactly this
    // link or nothing at all.
    QCOMPARE(f.app.platform.openedLinks, opened ? QStringList{link} : QStringList{});
}

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
