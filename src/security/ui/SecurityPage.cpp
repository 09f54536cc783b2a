#include "SecurityPage.h"

#include "services/AppContext.h"
#include "widgets/PageServices.h"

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
