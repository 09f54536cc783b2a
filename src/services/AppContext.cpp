#include "AppContext.h"

void AppContext::reportError(const QString& status, int priority, const QString& moreKey,
                             int icon) {
    UpdateStatus(status, icon, priority);
    if (optionIsTrue(Option::ShowHelp))
        OpenMessage(LoadTranslation(moreKey), ReadOption(Option::Help));
}

void AppContext::reportFailure(const QString& operation, const Error& error) {
    reportError(QStringLiteral("[%1/%2] %3").arg(operation, error.kindName(), error.message), 3,
                QStringLiteral("ReadMore"));
}
