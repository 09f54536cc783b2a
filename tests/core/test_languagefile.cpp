// The shipped English language file holds a text for every key the program looks up.
#include "TestSupport.h"

#include <QTest>

class TestLanguageFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyKeyHasAText();
};

void TestLanguageFile::everyKeyHasAText() {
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
    QCOMPARE(keys.size(), 159);
    CoreFixture f;
    QStringList missing;
    for (const QString& key : keys) {
        if (f.translator.LoadTranslation(key).isEmpty())
            missing.append(key);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
}

QTEST_GUILESS_MAIN(TestLanguageFile)
#include "test_languagefile.moc"
