#include "SecurityPage.h"

#include "i18n/ui/InterfaceTexts.h"
#include "services/AppContext.h"
#include "widgets/PageServices.h"

#include <QComboBox>

SecurityPage::SecurityPage(PageServices& services, QWidget* parent)
    : PageWidget(Page::Security, services, parent) {
    setObjectName(QStringLiteral("panel_Menu5"));
    resize(415, 527);
}

void SecurityPage::onSelected(Page) {
    AppContext& ctx = services().context();
    if (!ctx.optionIsTrue(Option::ShowHelp) ||
        ctx.ReadOption(Option::SetPassword) != QLatin1String("0"))
        return;
    ctx.OpenMessage(ctx.LoadTranslation(QStringLiteral("SetPassword")));
    ctx.WriteOption(Option::SetPassword, QStringLiteral("1"));
}

void SecurityPage::retranslate() {
    AppContext& ctx = services().context();
    auto text = [&ctx](const char* key) { return ctx.LoadTranslation(QLatin1String(key)); };
    setTexts(this, ctx,
             {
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
             });
    setControlText(this, "label_Menu5_OldPassword", withColon(text("OldPassword")));
    setControlText(this, "label_Menu5_NewPassword", withColon(text("NewPassword")));
    setControlText(this, "label_menu5_advanced", inBrackets(text("AdvancedSettings")));
    setControlText(this, "label_Menu5_OpenOnFail2", asciiLower(text("After")));
    setControlText(this, "label_Menu5_OpenOnFail3", asciiLower(text("FailedAttempts")));

    // The failed-attempts choices show the stored ones only while that setting is on.
    const bool openOnFail = ctx.optionIsTrue(Option::OpenOnFailedAttempts);
    fillChoices(
        findChild<QComboBox*>(QStringLiteral("select_menu5_OpenOnFail_Type")),
        {asciiLower(text("Link")), asciiLower(text("Executable")), asciiLower(text("Folder"))},
        openOnFail ? wholeNumber(ctx.ReadOption(Option::OpenOnFailedAttemptsType)) : 0);
    fillChoices(findChild<QComboBox*>(QStringLiteral("select_menu5_OpenOnFail_Time")),
                {asciiLower(text("Every")), QStringLiteral("2"), QStringLiteral("3")},
                openOnFail ? wholeNumber(ctx.ReadOption(Option::OpenOnFailedAttemptsTime)) : 0);
    setControlText(this, "edit_Menu5_CustomFile",
                   openOnFail ? ctx.ReadOption(Option::OpenOnFailedAttemptsFile) : text("Path"));
}
