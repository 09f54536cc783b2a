#include "PageWidget.h"

PageWidget::PageWidget(Page page, PageServices& services, QWidget* parent)
    : QWidget(parent), m_page(page), m_services(services) {}

void PageWidget::onSelected(Page) {}
