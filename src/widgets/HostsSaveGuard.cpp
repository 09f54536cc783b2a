/*
 * Lets a save proceed without asking when the hosts file is unchanged on disk; otherwise asks a
 * yes/no warning in the current language, and any answer but Yes refuses.
 */
#include "HostsSaveGuard.h"

#include "Dialogs.h"
#include "PageServices.h"
#include "services/AppContext.h"

bool mayReplaceHostsFile(PageServices& services) {
    if (!services.hosts().changedOnDisk())
        return true;
    const QString question =
        services.context().LoadTranslation(QStringLiteral("HostsChangedBeforeSave"));
    return services.dialogs().ask(QMessageBox::Warning, question,
                                  QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
