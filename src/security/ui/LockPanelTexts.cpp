/*
 * Puts translated texts on the lock panel's controls. Pairs of control name and translation key go
 * to setTexts, and the forgot-password label gets its translation wrapped by inBrackets.
 */
#include "LockPanelTexts.h"

#include "i18n/ui/InterfaceTexts.h"
#include "services/AppContext.h"

void setLockPanelTexts(QWidget* panel, const AppContext& ctx) {
    setTexts(panel, ctx,
             {
                 {"edit_Security_Password_label", "EnterPassword"},
                 {"button_Security_Unlock", "Unlock"},
             });
    setControlText(panel, "label_Security_ForgotPassword",
                   inBrackets(ctx.LoadTranslation(QStringLiteral("ForgotPassword"))));
    setTexts(panel, ctx,
             {
                 {"label_Security_Warning", "SecurityWarning"},
                 {"label_Security_WrongPassword", "WrongPassword"},
             });
}
