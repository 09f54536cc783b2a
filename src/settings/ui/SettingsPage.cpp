#include "SettingsPage.h"

SettingsPage::SettingsPage(PageServices& services, QWidget* parent)
    : PageWidget(Page::Settings, services, parent) {
    setObjectName(QStringLiteral("panel_Menu4"));
    resize(415, 487);
}

void SettingsPage::onLeft() {
    move(0, 0);
}
