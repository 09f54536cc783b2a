// Every shipped language file holds a text for every key the program looks up, and the same
// keys as English.dat.
#include "TestSupport.h"

#include <QDir>
#include <QStringDecoder>
#include <QTest>

// Checks every .dat file in the source language folder: each must give a non-empty text for a
// fixed list of keys the program looks up and for every key the file holds. Each file must also
// have exactly the keys of English.dat, each of them once. languageFiles supplies both tests with
// the same rows, one per file in name order. keysOf reads the keys straight from the lines, so
// stray, missing and doubled keys can be named, while Translator is used to check that a text is
// actually found.
class TestLanguageFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyKeyHasAText_data() { languageFiles(); }
    void everyKeyHasAText();
    void sameKeysAsEnglish_data() { languageFiles(); }
    void sameKeysAsEnglish();

private:
    static void languageFiles();
};

namespace {

// The macro is joined with the folder path at compile time.
QString languageFolder() {
    return QStringLiteral(TARNWICK_SOURCE_BIN "/lng/");
}

// The keys of a language file in file order: the names between '#' and '="'. Sets problem
// when the file cannot be read or is not UTF-8.
QStringList keysOf(const QString& path, QString* problem) {
    Error error;
    // On failure only the path goes into the problem; the error detail is not used.
    const std::optional<TextLines> lines = readTextFile(path, &error);
    if (!lines) {
        *problem = QStringLiteral("cannot read ") + path;
        return {};
    }
    QStringList keys;
    for (QByteArrayView line : lines->lines()) {
        // A fresh decoder for each line means an error is reported with that line's text and
        // leaves no state behind for the next line.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(line);
        if (utf8.hasError()) {
            *problem = path + QStringLiteral(": not UTF-8: ") + text;
            return {};
        }
        // A key needs '#' first and at least one character before =". For #K="v"; end is 2 and the
        // key is "K"; for #="v"; end is 1 and the line is skipped.
        const qsizetype end = text.indexOf(QStringLiteral("=\""));
        if (text.startsWith(QLatin1Char('#')) && end > 1)
            keys.append(text.mid(1, end - 1));
    }
    return keys;
}

} // namespace

// Fails if English.dat is absent, because sameKeysAsEnglish compares every file against it.
void TestLanguageFile::languageFiles() {
    QTest::addColumn<QString>("path");
    const QStringList files =
        QDir(languageFolder()).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
    QVERIFY(files.contains(QStringLiteral("English.dat")));
    for (const QString& file : files)
        QTest::newRow(qPrintable(file)) << languageFolder() + file;
}

void TestLanguageFile::everyKeyHasAText() {
    QFETCH(QString, path);
    const QStringList keys =
        QStringLiteral(
            "About AboutContent Actions AddOnBy AddOnDescription AddOnDownloaded AddOnImported "
            "AddToHosts AdvancedSettingSet AdvancedSettings After AnalysingHosts ApplyThisBackup "
            "AutoBackup Backup BackupConfirmation BackupName BackupOptions BlockDomain "
            "BlockedDomains "
            "BoostDomain BoostedDomains CantDownloadAddOn CantDownloadAddOns_List CantExport "
            "CantPing "
            "CheckForUpdates Clear Close Comment ConfirmPassword CopyHosts CopySelection Count "
            "Create "
            "CreateBackup CreateRedirection Created DefaultDomainUrl Delete Deleted Dir Done "
            "DoneAnalysing DownloadAddOn DownloadingAddOn EFCreateError EFCreateError_More "
            "EFOpenError "
            "EFOpenError_More ERegistryException ERegistryException_More EditorMaximizeTip "
            "EditorRedirectTip EmptyLine EnterOldPassword EnterPassword EnteredDomainBlocked "
            "EnteredDomainBoosted Every Executable ExitWithoutSaving ExportFile ExportHosts "
            "ExportedTo "
            "FailedAttempts Featured Feedback Folder ForgotPassword GatheringOnlineInfo General "
            "GetDomainIp Help HideHostsFile Home HostsFileAddOns HostsFileCopied HostsFileHidden "
            "HostsFileLoaded HostsFileReloaded HostsFileReplaced HostsFileSaved HostsFileUnhide "
            "HostsProtected IBlocked ImportAddOn ImportFile Imported ImportedAddOn Index "
            "Informations "
            "IsBlocked IsBoosted IsUnblocked IsUnboosted Language LastEdit Lines Link Loading "
            "Menu1_Label Menu2_Label Menu3_Label Menu4_Label Menu5_Label Menu6_Label MoreLanguages "
            "MyBackups NeedSetPassword NewPassword NewVersionAvailable OldPassword Open "
            "OpenHostsDir "
            "OpenOnStartup PasswordChanged PasswordDontMatch PasswordIncorrect PasswordNote "
            "PasswordWarning Paste Path Paypal ReadMore RedirectedTo Redo Reload ReloadHosts "
            "ReloadWarning RestartBrowser ReturnToEditor Save SaveFailedAttempts SaveHosts "
            "SavedPasswords SecurityWarning SelectOpeningTab SelectedLine SendAddOn SendingPingTo "
            "Set "
            "SetLanguage SetOrChangePassword SetPassword Settings Show ShowHelp ThankYou "
            "UnblockDomain "
            "UnboostDomain Undo UnknownLine Unlock UseAutoName Version Wordpress WrongPassword "
            "YourHostsFile")
            .split(QLatin1Char(' '));
    // Guards the list itself: two keys run together by a missing blank would lower the count.
    QCOMPARE(keys.size(), 159);
    QString problem;
    const QStringList fileKeys = keysOf(path, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    Translator translator;
    // load returns a false value on success.
    QVERIFY(!translator.load(path));
    // The keys above, and any key the file holds beyond them, must give a text.
    QStringList missing;
    // A key found in both lists is reported only once.
    for (const QString& key : keys + fileKeys) {
        if (translator.LoadTranslation(key).isEmpty() && !missing.contains(key))
            missing.append(key);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
}

void TestLanguageFile::sameKeysAsEnglish() {
    QFETCH(QString, path);
    QString problem;
    // Both calls share problem. keysOf only sets it on failure, so a failure to read English.dat
    // still shows even when the second read works.
    const QStringList english = keysOf(languageFolder() + QStringLiteral("English.dat"), &problem);
    const QStringList keys = keysOf(path, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QStringList stray, absent, twice;
    // A key that is not in English.dat counts as stray even if it repeats. A key that repeats is
    // listed once.
    for (const QString& key : keys) {
        if (!english.contains(key))
            stray.append(key);
        else if (keys.count(key) > 1 && !twice.contains(key))
            twice.append(key);
    }
    // Every key of English.dat must appear in the file.
    for (const QString& key : english) {
        if (!keys.contains(key))
            absent.append(key);
    }
    QVERIFY2(stray.isEmpty(),
             qPrintable(QStringLiteral("not in English.dat: ") + stray.join(QLatin1Char(' '))));
    QVERIFY2(absent.isEmpty(),
             qPrintable(QStringLiteral("missing: ") + absent.join(QLatin1Char(' '))));
    QVERIFY2(twice.isEmpty(),
             qPrintable(QStringLiteral("more than once: ") + twice.join(QLatin1Char(' '))));
}

QTEST_GUILESS_MAIN(TestLanguageFile)
#include "test_languagefile.moc"
