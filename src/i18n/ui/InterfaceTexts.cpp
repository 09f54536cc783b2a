#include "InterfaceTexts.h"

#include "services/AppContext.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

enum class Target { Text, Hint };

struct Row {
    const char* control;
    const char* key;
    Target target = Target::Text;
};

// Controls whose text is one key's text, unchanged.
const Row kRows[] = {
    {"Menu1_label", "Menu1_Label"},
    {"Menu2_label", "Menu2_Label"},
    {"Menu3_label", "Menu3_Label"},
    {"Menu4_label", "Menu4_Label"},
    {"Menu5_label", "Menu5_Label"},
    {"Menu6_label", "Menu6_Label"},
    {"label_Menu1_Yourhostsfile", "YourHostsFile"},
    {"label_Menu1_block", "BlockDomain"},
    {"label_Menu1_unblock", "UnblockDomain"},
    {"label_Menu1_boost", "BoostDomain"},
    {"label_Menu1_unboost", "UnboostDomain"},
    {"edit_menu1_block", "DefaultDomainUrl"},
    {"edit_menu1_boost", "DefaultDomainUrl"},
    {"button_Menu1_Reload", "Reload"},
    {"button_Menu1_Save", "Save"},
    {"button_Menu1_Show", "Show"},
    {"label_menu3_AddOns", "HostsFileAddOns"},
    {"label_Menu3_AddOnDescription", "AddOnDescription"},
    {"icon_Menu3_Featured", "Featured", Target::Hint},
    {"button_Menu3_FeaturedDownload", "DownloadAddOn", Target::Hint},
    {"button_Menu3_FeaturedAddToHosts", "AddToHosts", Target::Hint},
    {"label_Menu3_Loading", "Loading"},
    {"button_Menu3_Reload", "Reload"},
    {"label_menu4_general", "General"},
    {"label_menu4_OpenOnStartup", "OpenOnStartup"},
    {"label_menu4_CheckForUpdates", "CheckForUpdates"},
    {"label_menu4_ShowHelp", "ShowHelp"},
    {"label_menu4_language", "Language"},
    {"label_menu4_About", "About"},
    {"label_Menu4_aboutcontent", "AboutContent"},
    {"label_menu5_ChangePassword", "SetOrChangePassword"},
    {"label_menu5_passwordwarning", "PasswordWarning"},
    {"button_menu5_PasswordDone", "Done"},
    {"label_Menu5_Note", "PasswordNote"},
    {"label_menu5_Settings", "Settings"},
    {"label_menu5_SaveFailedAttempts", "SaveFailedAttempts"},
    {"label_menu5_HideHostsFile", "HideHostsFile"},
    {"label_Menu5_OpenOnFail1", "Open"},
    {"button_Menu5_SetCustomFile", "Set"},
    {"label_menu5_FailedAttempts", "FailedAttempts"},
    {"button_Menu5_Clear", "Clear"},
    {"label_Menu6_CreateBackup", "CreateBackup"},
    {"label_Menu6_UseAutoName", "UseAutoName"},
    {"button_Menu6_OpenDir", "Dir"},
    {"button_Menu6_CreateBackup", "Create"},
    {"label_Menu6_BackupOptions", "BackupOptions"},
    {"label_Menu6_AutoBackup", "AutoBackup"},
    {"label_Menu6_MyBackups", "MyBackups"},
    {"button_Menu6_ReloadBackups", "Reload"},
    {"button_Menu6_Delete", "Delete"},
    {"button_Menu6_ApplyBackup", "ApplyThisBackup"},
    {"label_editor_Actions", "Actions"},
    {"label_editor1_Block", "BlockDomain"},
    {"label_editor2_Unblock", "UnblockDomain"},
    {"label_editor3_Boost", "BoostDomain"},
    {"label_editor4_Unboost", "UnboostDomain"},
    {"label_editor5_Redirect", "CreateRedirection"},
    {"label_editor6_Backups", "Menu6_Label"},
    {"label_editor_Informations", "Informations"},
    {"label_editor_selectedLine", "SelectedLine"},
    {"label_EditorGoBack", "ReturnToEditor"},
    {"toolbar_Button1", "SaveHosts", Target::Hint},
    {"toolbar_Button2", "OpenHostsDir", Target::Hint},
    {"toolbar_Button3", "ReloadHosts", Target::Hint},
    {"toolbar_Button4", "ExportHosts", Target::Hint},
    {"toolbar_Button5", "ImportFile", Target::Hint},
    {"toolbar_Button6", "CreateBackup", Target::Hint},
    {"toolbar_Button7", "CopySelection", Target::Hint},
    {"toolbar_Button8", "CopyHosts", Target::Hint},
    {"toolbar_Button10", "Paste", Target::Hint},
    {"toolbar_Button11", "Undo", Target::Hint},
    {"toolbar_Button12", "Redo", Target::Hint},
    {"toolbar_Button13", "SendAddOn", Target::Hint},
    {"toolbar_Button14", "ImportAddOn", Target::Hint},
    {"toolbar_Button15", "Close", Target::Hint},
    {"edit_Security_Password_label", "EnterPassword"},
    {"button_Security_Unlock", "Unlock"},
    {"label_Security_Warning", "SecurityWarning"},
    {"label_Security_WrongPassword", "WrongPassword"},
};

void setText(QWidget* root, const char* name, const QString& text, Target target = Target::Text) {
    QWidget* w = root->findChild<QWidget*>(QLatin1String(name));
    if (!w)
        return;
    if (target == Target::Hint)
        w->setToolTip(text);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(text);
}

QComboBox* combo(QWidget* root, const char* name) {
    return root->findChild<QComboBox*>(QLatin1String(name));
}

void fill(QComboBox* box, const QStringList& entries, int selected) {
    if (!box)
        return;
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(entries);
    box->setCurrentIndex(selected >= 0 && selected < entries.size() ? selected : -1);
}

int wholeNumber(const QString& text, int fallback = -1) {
    bool ok = false;
    int n = text.trimmed().toInt(&ok);
    return ok ? n : fallback;
}

} // namespace

void applyInterfaceTexts(QWidget* root, AppContext& ctx, const QString& appId) {
    auto tr = [&ctx](const char* key) { return ctx.LoadTranslation(QLatin1String(key)); };
    auto opt = [&ctx](OptionKey key) { return ctx.ReadOption(key); };

    setText(root, "label_BuildInfo",
            asciiLower(tr("Version") + QLatin1Char(' ') + opt(Option::Version) + QLatin1Char('.') +
                       opt(Option::SubVersion) + QStringLiteral(" - #") + appId));
    for (const Row& row : kRows)
        setText(root, row.control, tr(row.key), row.target);

    setText(root, "label_menu4_SetLanguage", tr("SetLanguage") + QLatin1Char(':'));
    setText(root, "label_menu4_MoreLanguages",
            QLatin1Char('[') + tr("MoreLanguages") + QLatin1Char(']'));
    setText(root, "label_menu4_OpeningTab", tr("SelectOpeningTab") + QLatin1Char(':'));
    setText(root, "label_Menu5_OldPassword", tr("OldPassword") + QLatin1Char(':'));
    setText(root, "label_Menu5_NewPassword", tr("NewPassword") + QLatin1Char(':'));
    setText(root, "label_menu5_advanced",
            QLatin1Char('[') + tr("AdvancedSettings") + QLatin1Char(']'));
    setText(root, "label_Menu5_OpenOnFail2", asciiLower(tr("After")));
    setText(root, "label_Menu5_OpenOnFail3", asciiLower(tr("FailedAttempts")));
    setText(root, "label_Menu6_BackupName", tr("BackupName") + QLatin1Char(':'));
    setText(root, "label_Security_ForgotPassword",
            QLatin1Char('[') + tr("ForgotPassword") + QLatin1Char(']'));

    if (QComboBox* languages = combo(root, "select_menu4_language")) {
        const QFileInfoList files =
            QDir(ctx.binPath(QStringLiteral("lng")))
                .entryInfoList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
        QStringList names;
        for (const QFileInfo& f : files)
            names.append(f.completeBaseName());
        const QString chosen = QFileInfo(opt(Option::Language)).completeBaseName();
        int selected = -1;
        for (int i = 0; i < names.size() && selected < 0; ++i) {
            if (names[i].compare(chosen, Qt::CaseInsensitive) == 0)
                selected = i;
        }
        fill(languages, names, selected);
    }

    QStringList pages;
    for (int n = 1; n <= 6; ++n)
        pages.append(ctx.LoadTranslation(QStringLiteral("Menu%1_Label").arg(n)));
    fill(combo(root, "select_menu4_OpeningTab"), pages, wholeNumber(opt(Option::OpeningTab)) - 1);

    const bool openOnFail = ctx.optionIsTrue(Option::OpenOnFailedAttempts);
    fill(combo(root, "select_menu5_OpenOnFail_Type"),
         {asciiLower(tr("Link")), asciiLower(tr("Executable")), asciiLower(tr("Folder"))},
         openOnFail ? wholeNumber(opt(Option::OpenOnFailedAttemptsType)) : 0);
    fill(combo(root, "select_menu5_OpenOnFail_Time"),
         {asciiLower(tr("Every")), QStringLiteral("2"), QStringLiteral("3")},
         openOnFail ? wholeNumber(opt(Option::OpenOnFailedAttemptsTime)) : 0);
    setText(root, "edit_Menu5_CustomFile",
            openOnFail ? opt(Option::OpenOnFailedAttemptsFile) : tr("Path"));
}
