/*
 * Stores a page's number and services, and gives every page a no-op onSelected and the default
 * focus handling.
 */
#include "PageWidget.h"

PageWidget::PageWidget(Page page, PageServices& services, QWidget* parent)
    : QWidget(parent), m_page(page), m_services(services) {}

void PageWidget::onSelected(Page) {}

void PageWidget::takeFocus() {
    // With a focus proxy, setting focus on the page passes it to the proxy.
    if (focusProxy()) {
        setFocus(Qt::TabFocusReason);
        return;
    }
    // Walks the focus chain until it loops back to the page; the first visible, enabled descendant
    // that takes Tab focus gets it, and with none the page itself takes it.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    setFocus(Qt::OtherFocusReason);
}
