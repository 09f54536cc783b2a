#include "AddOnsPage.h"

#include <QCoreApplication>

AddOnsPage::AddOnsPage(PageServices& services, QWidget* parent)
    : PageWidget(Page::AddOns, services, parent) {
    setObjectName(QStringLiteral("panel_Menu3"));
    resize(415, kMinimumHeight);
}

void AddOnsPage::onSelected(Page) {
    QCoreApplication::processEvents();
}
