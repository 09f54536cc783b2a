/*
 * Tests the backups page of the real window: its layout, and creating, listing, applying and
 * deleting the .txt files in the bin folder's backups/ folder, including the automatic start-up
 * backup. init gives each test a new UiFixture, so each test starts from its own temporary folder.
 * Controls are found by object name through BackupsControls, and questions are answered from the
 * scripted queue. Applying a backup changes only the hosts list in memory; the file on disk
 * changes when the home page saves it.
 */
#include "UiTestSupport.h"
#include "backups/BackupNames.h"
#include "backups/ui/BackupsPage.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <Qsci/qsciscintilla.h>

namespace {

QStringList backupFiles(const QString& folder) {
    // Hidden files are included and sorted by name, so a stray file shows up in a comparison; only
    // .keep is dropped.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    names.removeAll(QStringLiteral(".keep"));
    return names;
}

// The page's controls, found by the names the window gives them.
struct BackupsControls {
    explicit BackupsControls(UiFixture& f)
        : list(f.find<QListWidget>("list_Menu6_Backups")),
          name(f.find<QLineEdit>("edit_Menu6_BackupName")),
          caption(f.find<QLabel>("label_Menu6_MyBackups")),
          create(f.find<QPushButton>("button_Menu6_CreateBackup")),
          apply(f.find<QPushButton>("button_Menu6_ApplyBackup")),
          remove(f.find<QPushButton>("button_Menu6_Delete")),
          reload(f.find<QPushButton>("button_Menu6_ReloadBackups")),
          dir(f.find<QPushButton>("button_Menu6_OpenDir")) {}

    QStringList entries() const {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out.append(list->item(i)->text());
        return out;
    }
    // Selects by the exact entry text, which is the backup's file name without .txt.
    void select(const QString& entry) {
        const QList<QListWidgetItem*> items = list->findItems(entry, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        list->setCurrentItem(items.first());
    }

    QListWidget* list;
    QLineEdit* name;
    QLabel* caption;
    QPushButton* create;
    QPushButton* apply;
    QPushButton* remove;
    QPushButton* reload;
    QPushButton* dir;
};

// The path ends in a slash, so file names can be appended to it directly.
QString backupsFolder(UiFixture& f) {
    return f.app.bin(QStringLiteral("backups/"));
}

} // namespace

class TestBackupsPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void layout();
    void nameBoxFollowsItsLabel();
    void createNumbersAndReloads();
    void createRefusedName();
    void listShowsEveryBackupBelowTheFolder();
    void applyThenSaveFromHomePage();
    void applyAnsweredOtherThanYes_data();
    void applyAnsweredOtherThanYes();
    void applyOfBackupFoundInSubfolder();
    void deleteWithoutQuestion();
    void deleteFileRemovedOutside();
    void openFolder();
    void listClickWritesIndex();
    void automaticNameHook();
    void startTwiceOnOneDayWithAutoBackup();

private:
    std::unique_ptr<UiFixture> f;
};

// A new fixture for each test function, torn down in cleanup, so backups and options written by
// one test never reach the next.
void TestBackupsPage::init() {
    f = std::make_unique<UiFixture>();
}

void TestBackupsPage::cleanup() {
    f.reset();
}

void TestBackupsPage::layout() {
    QVERIFY(f->start());
    f->main().SelectTab(6);
    QWidget* page = f->find<QWidget>("panel_Menu6");
    QVERIFY(page && page->isVisibleTo(&f->main()));
    QCOMPARE(page->size(), QSize(415, 385));

    struct Box {
        const char* name;
        QRect rect;
    };
    // The three panels stack down the 415 by 385 page, each 405 wide with a 5 pixel margin on each
    // side.
    for (const Box& b : {Box{"panel_CreateBackup", {5, 4, 405, 110}},
                         Box{"panel_BackupOptions", {5, 120, 405, 62}},
                         Box{"panel_MyBackups", {5, 190, 405, 190}}})
        QCOMPARE(f->find<QWidget>(b.name)->geometry(), b.rect);
    BackupsControls p(*f);
    QCOMPARE(p.list->size(), QSize(395, 125));
    QCOMPARE(p.name->width(), 210);
    QCOMPARE(p.name->text(), QStringLiteral("Backup_"));
    QCOMPARE(p.dir->width(), 50);
    QCOMPARE(p.create->width(), 75);
    QCOMPARE(p.reload->x(), 5);
    QCOMPARE(p.remove->x(), 180);
    QCOMPARE(p.apply->x(), 260);
    QCOMPARE(p.apply->width(), 140);
    // Sliders 8 and 9 sit on this page; each has a 5 by 11 knob on a 30 by 5 bar.
    for (int n : {8, 9}) {
        QWidget* knob = f->find<QWidget>(QStringLiteral("slider_button%1").arg(n));
        QWidget* bar = f->find<QWidget>(QStringLiteral("slider_background%1").arg(n));
        QCOMPARE(knob->size(), QSize(5, 11));
        QCOMPARE(bar->size(), QSize(30, 5));
        QCOMPARE(knob->x(), bar->x()); // off
        QVERIFY(knob->isVisibleTo(page) && bar->isVisibleTo(page));
    }
    QCOMPARE(p.caption->text(), QStringLiteral("My backups (0)"));
    QCOMPARE(p.apply->text(), f->main().context().LoadTranslation("ApplyThisBackup"));
}

void TestBackupsPage::nameBoxFollowsItsLabel() {
    QVERIFY(f->start());
    QLabel* label = f->find<QLabel>("label_Menu6_BackupName");
    // The label is changed before the page is first shown, so the page must place the name box
    // from the label's new width.
    label->setText(QStringLiteral("A much longer name label:"));
    f->main().SelectTab(6);

    QWidget* box = f->find<QWidget>("panel_Menu6_BackupName");
    QWidget* createBox = f->find<QWidget>("panel_CreateBackup");
    // The box starts 5 pixels after the end of the label's text and ends 5 pixels inside the
    // create panel.
    QCOMPARE(box->x(), label->x() + label->fontMetrics().horizontalAdvance(label->text()) + 5);
    QCOMPARE(box->geometry().right() + 1, createBox->width() - 5);
    BackupsControls p(*f);
    // The create button's right edge meets the box's right edge, and the folder button lies wholly
    // to its left.
    QCOMPARE(p.create->geometry().right() + 1, box->width());
    QVERIFY(p.dir->geometry().right() < p.create->x());
}

void TestBackupsPage::createNumbersAndReloads() {
    QVERIFY(f->start());
    f->main().SelectTab(6);
    BackupsControls p(*f);
    p.name->setText(QStringLiteral("x"));
    // The same name three times: the first keeps it, and later ones take the next free number, (2)
    // and then (3).
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(p.create, Qt::LeftButton);

    // QDir::Name sorts "x(" before "x." because '(' comes before '.' in ASCII.
    QCOMPARE(backupFiles(backupsFolder(*f)), (QStringList{"x(2).txt", "x(3).txt", "x.txt"}));
    QStringList shown = p.entries();
    shown.sort();
    QCOMPARE(shown, (QStringList{"x", "x(2)", "x(3)"}));
    QCOMPARE(p.caption->text(), QStringLiteral("My backups (3)"));
    QCOMPARE(f->statusText(), QStringLiteral("Backup \"x\" created"));

    // With x(2).txt gone, the next create reuses the lowest free number, 2, and the list is
    // refilled from disk to three entries.
    QVERIFY(QFile::remove(backupsFolder(*f) + "x(2).txt"));
    QTest::mouseClick(p.create, Qt::LeftButton);
    QCOMPARE(backupFiles(backupsFolder(*f)), (QStringList{"x(2).txt", "x(3).txt", "x.txt"}));
    QCOMPARE(p.list->count(), 3);
}

void TestBackupsPage::createRefusedName() {
    QVERIFY(f->start());
    f->main().SelectTab(6);
    BackupsControls p(*f);
    // A name that climbs out of the backups folder is refused: no file is written in either
    // folder, and the status shows the error tag.
    p.name->setText(QStringLiteral("../options"));
    QTest::mouseClick(p.create, Qt::LeftButton);

    QVERIFY(f->statusText().startsWith(QStringLiteral("[P_CreateBackup/EFCreateError] ")));
    QVERIFY(backupFiles(backupsFolder(*f)).isEmpty());
    QVERIFY(!QFileInfo::exists(f->app.bin("options.txt")));
    QCOMPARE(p.list->count(), 0);
}

void TestBackupsPage::listShowsEveryBackupBelowTheFolder() {
    const QString dir = f->app.bin("backups/");
    QDir().mkpath(dir + "old");
    // notes.dat is not a .txt file and is not listed; b.txt in the subfolder is.
    for (const char* file : {"a.txt", "old/b.txt", "notes.dat"})
        writeFileBytes(dir + file, "x\r\n");
    QVERIFY(f->start());
    BackupsControls p(*f);
    QCOMPARE(p.entries().size(), 2);
    QCOMPARE(p.entries().last(), QStringLiteral("b")); // the folder's own files come first
    QCOMPARE(p.caption->text(), QStringLiteral("My backups (2)"));

    writeFileBytes(dir + "c.txt", "x\r\n");
    QCOMPARE(p.list->count(), 2); // files changing on disk do not refresh the list
    QTest::mouseClick(p.reload, Qt::LeftButton);
    QCOMPARE(p.list->count(), 3);
    QCOMPARE(p.caption->text(), QStringLiteral("My backups (3)"));
}

void TestBackupsPage::applyThenSaveFromHomePage() {
    writeFileBytes(f->app.bin("backups/saved.txt"), "# from the backup\n0.0.0.0 ads.example\n");
    QVERIFY(f->start());
    auto* editor = f->find<QsciScintilla>("synMemo");
    // The editor may not exist; when it does, its text must be the same after the backup is
    // applied.
    const QString editorText = editor ? editor->text() : QString();
    f->main().SelectTab(6);
    BackupsControls p(*f);
    p.select(QStringLiteral("saved"));
    f->dialogs.answers = {QMessageBox::Yes};
    QTest::mouseClick(p.apply, Qt::LeftButton);

    QCOMPARE(f->dialogs.asked.size(), 1);
    QCOMPARE(f->dialogs.asked[0].icon, QMessageBox::Warning);
    QCOMPARE(f->dialogs.asked[0].text, f->main().context().LoadTranslation("BackupConfirmation"));
    QCOMPARE(f->dialogs.asked[0].buttons, QMessageBox::Yes | QMessageBox::Cancel);
    // The hosts list in memory now holds the backup, while the file on disk keeps the default text
    // until it is saved.
    QCOMPARE(f->main().hosts().lines().toBytes(),
             QByteArray("# from the backup\n0.0.0.0 ads.example\n"));
    QCOMPARE(f->statusText(), QStringLiteral("Hosts list replaced by the backup \"saved\""));
    QCOMPARE(readFileBytes(f->app.hostsPath()), QByteArray("127.0.0.1 localhost\r\n"));
    if (editor)
        QCOMPARE(editor->text(), editorText);

    f->main().SelectTab(1);
    // Saving from the home page writes the applied backup's bytes, LF endings included, to the
    // hosts file.
    auto* save = f->find<QPushButton>("button_Menu1_Save");
    QVERIFY(save);
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(readFileBytes(f->app.hostsPath()),
             QByteArray("# from the backup\n0.0.0.0 ads.example\n"));
}

void TestBackupsPage::applyAnsweredOtherThanYes_data() {
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("questions");
    // Cancelling asks once and changes nothing; with no selection, the apply button asks nothing
    // at all.
    QTest::newRow("cancelled") << true << 1;
    QTest::newRow("nothing selected") << false << 0;
}

void TestBackupsPage::applyAnsweredOtherThanYes() {
    QFETCH(bool, selected);
    QFETCH(int, questions);
    writeFileBytes(f->app.bin("backups/saved.txt"), "0.0.0.0 ads.example\n");
    QVERIFY(f->start());
    f->main().SelectTab(6);
    BackupsControls p(*f);
    if (selected)
        p.select(QStringLiteral("saved"));
    const QString status = f->statusText();
    // Cancel is queued for the cancelled row; with nothing selected it is never taken.
    f->dialogs.answers = {QMessageBox::Cancel};
    QTest::mouseClick(p.apply, Qt::LeftButton);

    QCOMPARE(f->dialogs.asked.size(), questions);
    QCOMPARE(f->main().hosts().lines().toBytes(), QByteArray("127.0.0.1 localhost\r\n"));
    // A refused apply leaves the status text as it was.
    QCOMPARE(f->statusText(), status);
}

void TestBackupsPage::applyOfBackupFoundInSubfolder() {
    QDir().mkpath(f->app.bin("backups/old"));
    writeFileBytes(f->app.bin("backups/old/kept.txt"), "0.0.0.0 ads.example\n");
    QVERIFY(f->start());
    f->main().SelectTab(6);
    BackupsControls p(*f);
    // The subfolder backup is listed and can be selected, but applying it is expected to fail with
    // an open error and leave the hosts list as it was.
    p.select(QStringLiteral("kept"));
    f->dialogs.answers = {QMessageBox::Yes};
    QTest::mouseClick(p.apply, Qt::LeftButton);

    QCOMPARE(f->main().hosts().lines().toBytes(), QByteArray("127.0.0.1 localhost\r\n"));
    QVERIFY(f->statusText().startsWith(QStringLiteral("[BTN_ApplyBackup/EFOpenError] ")));
}

void TestBackupsPage::deleteWithoutQuestion() {
    for (const char* file : {"a.txt", "b.txt", "c.txt"})
        writeFileBytes(f->app.bin(QStringLiteral("backups/") + file), "x\r\n");
    QVERIFY(f->start());
    f->main().SelectTab(6);
    BackupsControls p(*f);
    p.select(QStringLiteral("b"));
    QTest::mouseClick(p.remove, Qt::LeftButton);

    // Deleting asks no question and removes both the file and its entry.
    QVERIFY(f->dialogs.asked.isEmpty());
    QCOMPARE(backupFiles(backupsFolder(*f)), (QStringList{"a.txt", "c.txt"}));
    QVERIFY(!p.entries().contains(QStringLiteral("b")));
    QCOMPARE(p.caption->text(), QStringLiteral("My backups (2)"));
    QCOMPARE(f->statusText(), QStringLiteral("Backup \"b\" deleted"));

    // Nothing is left selected: a second press deletes nothing more.
    QTest::mouseClick(p.remove, Qt::LeftButton);
    QCOMPARE(backupFiles(backupsFolder(*f)), (QStringList{"a.txt", "c.txt"}));
    QCOMPARE(p.list->count(), 2);
}

void TestBackupsPage::deleteFileRemovedOutside() {
    writeFileBytes(f->app.bin("backups/gone.txt"), "x\r\n");
    writeFileBytes(f->app.bin("backups/kept.txt"), "x\r\n");
    QVERIFY(f->start());
    f->main().SelectTab(6);
    BackupsControls p(*f);
    // The file vanishes after the list was filled, so its entry can still be selected.
    QVERIFY(QFile::remove(f->app.bin("backups/gone.txt")));
    p.select(QStringLiteral("gone"));
    const QString status = f->statusText();
    QTest::mouseClick(p.remove, Qt::LeftButton);

    // The stale entry is dropped from the list and the count, with no new status message.
    QCOMPARE(p.entries(), QStringList{"kept"});
    QCOMPARE(p.caption->text(), QStringLiteral("My backups (1)"));
    QCOMPARE(f->statusText(), status);
    QCOMPARE(backupFiles(backupsFolder(*f)), QStringList{"kept.txt"});
}

void TestBackupsPage::openFolder() {
    QVERIFY(f->start());
    f->main().SelectTab(6);
    QTest::mouseClick(BackupsControls(*f).dir, Qt::LeftButton);
    // The folder is opened through the platform, using the same path bin() gives, trailing slash
    // included.
    QCOMPARE(f->app.platform.openedLinks, QStringList{backupsFolder(*f)});
}

void TestBackupsPage::listClickWritesIndex() {
    for (const char* file : {"a.txt", "b.txt"})
        writeFileBytes(f->app.bin(QStringLiteral("backups/") + file), "x\r\n");
    QVERIFY(f->start());
    f->main().SelectTab(6);
    BackupsControls p(*f);
    QSignalSpy spy(&f->main().backupsPage(), &BackupsPage::debugOutput);
    QListWidgetItem* second = p.list->item(1);
    // A real click at the centre of the second item, so the list's own click handling runs.
    QTest::mouseClick(p.list->viewport(), Qt::LeftButton, {},
                      p.list->visualItemRect(second).center());
    QCOMPARE(spy.size(), 1);
    // debugOutput carries the clicked row index as text, counting from 0, so the second item gives
    // "1".
    QCOMPARE(spy[0][0].toString(), QStringLiteral("1"));
}

void TestBackupsPage::automaticNameHook() {
    QVERIFY(f->start());
    BackupsControls p(*f);
    // On, the box shows today's automaticBackupName and is locked; off, it is cleared and unlocked
    // rather than set back to Backup_.
    f->main().backupsPage().setAutomaticName(true);
    QCOMPARE(p.name->text(), automaticBackupName(QDate::currentDate()));
    QVERIFY(!p.name->isEnabled());
    f->main().backupsPage().setAutomaticName(false);
    QCOMPARE(p.name->text(), QString());
    QVERIFY(p.name->isEnabled());
}

void TestBackupsPage::startTwiceOnOneDayWithAutoBackup() {
    f->app.setOption(QStringLiteral("AutoBackup"), QStringLiteral("true"));
    QVERIFY(f->start());
    // The list is filled before the start-up backup is made.
    QCOMPARE(BackupsControls(*f).list->count(), 0);
    // Closing and resetting the window before start() again gives a second launch on the same day
    // in the same folder.
    f->main().formClose();
    f->window.reset();
    QVERIFY(f->start());

    const QStringList files = backupFiles(backupsFolder(*f));
    // Two start-up backups on one day, the second numbered 2 through backupFileName.
    QCOMPARE(files.size(), 2);
    const QString first = files.at(1); // "...(2).txt" sorts before "....txt"
    QVERIFY2(first.startsWith(QStringLiteral("autoBackup_start_")), qPrintable(first));
    // chopped(4) removes ".txt" to leave the backup name.
    const QString name = first.chopped(4);
    QCOMPARE(files.at(0), backupFileName(name, 2));
    QVERIFY(isSafeBackupName(name));
    // The first backup holds the hosts file as it was at start-up.
    QCOMPARE(readFileBytes(backupsFolder(*f) + first), QByteArray("127.0.0.1 localhost\r\n"));
    // The second start lists only the first backup, because again the list is filled before that
    // start's backup is made.
    QCOMPARE(BackupsControls(*f).entries(), QStringList{name});
    // The start-up backup leaves no status message naming it.
    QVERIFY(!f->statusText().contains(QStringLiteral("autoBackup_start_")));
}

QTEST_MAIN(TestBackupsPage)
#include "test_backupspage.moc"
