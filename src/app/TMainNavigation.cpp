// Page selection and the window's two shapes.
#include "Notifications.h"
#include "SideMenu.h"
#include "TMain.h"
#include "editor/ui/EditorPage.h"
#include "ui_TMain.h"

#include <QWindow>

PageWidget* TMain::pagePanel(int page) const {
    return page >= 1 && page <= 6 ? m_pages[page] : nullptr;
}

void TMain::SelectTab(int page) {
    SelectTab(Page(page));
}

void TMain::SelectTab(Page page) {
    m_sideMenu->resetScroll();
    const Page previous = m_currentPage;
    m_currentPage = page;
    m_sideMenu->setCurrent(page);

    if (PageWidget* shown = pagePanel(int(page))) {
        if (shown == m_editor) {
            showEditor();
        } else {
            m_sideMenu->highlight(page);
            showInContainer(shown);
        }
        shown->onSelected(previous);
        shown->takeFocus();
    }

    if (PageWidget* left = pagePanel(int(previous)); left && previous != page) {
        // The editor's entry too: it kept the selected colour from the pointer resting on it.
        m_sideMenu->unhighlight(previous);
        left->onLeft();
    }
    emit raisedInWindow();
}

// The editor page in front of the page area, under the message panel and the status bar, in
// the sizeable window.
void TMain::showEditor() {
    m_editor->show();
    m_editor->raise();
    ui->panel_bottom_shadow->raise();
    ui->panel_bottom->raise();
    switchWindowState(WindowState::Editor);
}

// A scrolling page in front of the others in the container, at its top, with the scroll bar
// set for its height.
void TMain::showInContainer(PageWidget* page) {
    for (PageWidget* other : m_pages) {
        if (other && other != page && other != m_editor)
            other->hide();
    }
    page->move(0, 0);
    page->show();
    page->raise();
    m_sideMenu->scrollWith(page, page->scrolls());
}

void TMain::switchWindowState(WindowState state) {
    const bool editor = state == WindowState::Editor;
    // A maximised editor gives back the small window where the user had it, not at the corner
    // where the maximised window began.
    std::optional<QPoint> place;
    if (!editor && isMaximized()) {
        place = normalGeometry().topLeft();
        showNormal();
    }
    applyWindowFlags(editor, editor);
    if (place)
        setGeometry(QRect(*place, size()));
    if (editor)
        resize(width() + 1, height()); // the page area lays itself out again
}

void TMain::applyWindowFlags(bool sizeable, bool maximiseButton) {
    m_windowState = sizeable ? WindowState::Editor : WindowState::Compact;
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (maximiseButton)
        flags |= Qt::WindowMaximizeButtonHint;
    // A shown window gets its new buttons in place: setWindowFlags would hide it and show it
    // again, which loses the keyboard and lets the window manager place it anew.
    if (QWindow* shown = isVisible() ? windowHandle() : nullptr) {
        overrideWindowFlags(flags);
        shown->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
    if (sizeable) {
        setMinimumSize(640, 400);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(640, 400);
    }
}
