#include "AddOnsPage.h"

#include "i18n/ui/InterfaceTexts.h"
#include "services/AppContext.h"
#include "widgets/PageServices.h"

#include <QCoreApplication>

AddOnsPage::AddOnsPage(PageServices& services, QWidget* parent)
    : PageWidget(Page::AddOns, services, parent) {
    setObjectName(QStringLiteral("panel_Menu3"));
    resize(415, kMinimumHeight);
}

void AddOnsPage::retranslate() {
    setTexts(this, services().context(),
             {
                 {"label_menu3_AddOns", "HostsFileAddOns"},
                 {"label_Menu3_AddOnDescription", "AddOnDescription"},
                 {"icon_Menu3_Featured", "Featured", TextTarget::Hint},
                 {"button_Menu3_FeaturedDownload", "DownloadAddOn", TextTarget::Hint},
                 {"button_Menu3_FeaturedAddToHosts", "AddToHosts", TextTarget::Hint},
                 {"label_Menu3_Loading", "Loading"},
                 {"button_Menu3_Reload", "Reload"},
             });
}

void AddOnsPage::onSelected(Page) {
    QCoreApplication::processEvents();
}
