/*
 * Table-driven checks of the backup naming helpers: which names may be used as backup file names,
 * how a name and a number become a file name, how a path is cut back to the bare name, and how a
 * date becomes file-name text under different locales. Each `_data` slot fills rows that the slot
 * of the same name fetches one at a time and compares with the helper's result, so a new case only
 * needs a new row.
 */
#include "backups/BackupNames.h"

#include <QTest>

class TestBackupNames : public QObject {
    Q_OBJECT
private slots:
    void safeName_data();
    void safeName();
    void fileName_data();
    void fileName();
    void bareName_data();
    void bareName();
    void dateForFileName_data();
    void dateForFileName();
    void automaticNames();
};

// The rows refuse a name that is empty, is "." or "..", or holds a slash, backslash, colon, NUL or
// any control character, DEL and C1 included; other dots, a leading dot, spaces and accented
// letters are allowed.
void TestBackupNames::safeName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "Backup_" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dots inside") << "a..b" << true;
    QTest::newRow("single dot") << "." << false;
    QTest::newRow("dot first") << ".x" << true;
    QTest::newRow("line feed") << "a\nb" << false;
    QTest::newRow("carriage return") << "a\r" << false;
    QTest::newRow("tab") << "a\tb" << false;
    QTest::newRow("delete") << "a\x7f" << false;
    QTest::newRow("C1 control") << QString::fromUtf8("a\xc2\x85") << false;
    QTest::newRow("three dots") << "..." << true;
    QTest::newRow("spaces and accents") << QString::fromUtf8("copie d'été") << true;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("leading slash") << "/etc/hosts" << false;
    QTest::newRow("parent path") << "../options" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("colon") << "c:hosts" << false;
    // The explicit length 6 keeps the embedded NUL and the x after it, where a plain C string
    // literal would end at the NUL.
    QTest::newRow("nul") << QString::fromLatin1("keep\0x", 6) << false;
}

void TestBackupNames::safeName() {
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(isSafeBackupName(name), safe);
}

// Number 1 adds no suffix and any other number goes in brackets before ".txt"; an empty name still
// gets the suffix and the extension.
void TestBackupNames::fileName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("file");
    QTest::newRow("first") << "x" << 1 << "x.txt";
    QTest::newRow("second") << "x" << 2 << "x(2).txt";
    QTest::newRow("last") << "x" << 255 << "x(255).txt";
    QTest::newRow("empty first") << "" << 1 << ".txt";
    QTest::newRow("empty second") << "" << 2 << "(2).txt";
}

void TestBackupNames::fileName() {
    QFETCH(QString, name);
    QFETCH(int, n);
    QFETCH(QString, file);
    QCOMPARE(backupFileName(name, n), file);
}

// The bare name is what follows the last slash, backslash or colon, with only the final ".txt"
// removed, so inner dots and a "(2)" suffix stay.
void TestBackupNames::bareName_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("bare");
    QTest::newRow("plain") << "/app/bin/backups/x.txt"
                           << "x";
    QTest::newRow("numbered") << "/app/bin/backups/x(2).txt"
                              << "x(2)";
    QTest::newRow("subfolder") << "/app/bin/backups/old/y.txt"
                               << "y";
    QTest::newRow("inner dot") << "/app/bin/backups/a.b.txt"
                               << "a.b";
    QTest::newRow("empty name") << "/app/bin/backups/.txt"
                                << "";
    QTest::newRow("backslash") << "C:\\bin\\backups\\z.txt"
                               << "z";
    QTest::newRow("colon") << "a:b.txt"
                           << "b";
    QTest::newRow("no folder") << "w.txt"
                               << "w";
}

void TestBackupNames::bareName() {
    QFETCH(QString, fileName);
    QFETCH(QString, bare);
    QCOMPARE(bareBackupName(fileName), bare);
}

// Every row formats 14 December 2026; the row names give the separators of each locale's short
// format, and the expected texts show each run of them becoming one underscore with a trailing dot
// dropped.
void TestBackupNames::dateForFileName_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("day/month/year")
        << QLocale(QLocale::English, QLocale::UnitedKingdom) << "14_12_2026";
    QTest::newRow("month/day/year")
        << QLocale(QLocale::English, QLocale::UnitedStates) << "12_14_26";
    QTest::newRow("dots") << QLocale(QLocale::German, QLocale::Germany) << "14_12_26";
    QTest::newRow("dots and spaces, trailing dot")
        << QLocale(QLocale::Hungarian, QLocale::Hungary) << "2026_12_14";
    QTest::newRow("iso") << QLocale(QLocale::Swedish, QLocale::Sweden) << "2026_12_14";
    QTest::newRow("month name") << QLocale::c() << "14_Dec_2026";
}

void TestBackupNames::dateForFileName() {
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QCOMPARE(::dateForFileName(QDate(2026, 12, 14), locale), text);
}

// Both automatic names are a fixed prefix followed by the dateForFileName text for the same date
// and locale.
void TestBackupNames::automaticNames() {
    const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
    const QDate date(2026, 12, 14);
    QCOMPARE(startupBackupName(date, uk), QStringLiteral("autoBackup_start_14_12_2026"));
    QCOMPARE(automaticBackupName(date, uk), QStringLiteral("Backup_usergen_14_12_2026"));
    // Whatever the system's format, the start-up name can be created in the backups folder.
    QVERIFY(isSafeBackupName(startupBackupName(date)));
}

QTEST_GUILESS_MAIN(TestBackupNames)
#include "test_backups_names.moc"
