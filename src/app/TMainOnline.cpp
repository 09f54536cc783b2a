// The online services' place in the window: start-up, the online timer, the build line, the
// add-ons page and its import into the editor.
#include "AddOnImport.h"
#include "OnlineFeature.h"
#include "SideMenu.h"
#include "TMain.h"
#include "editor/ui/EditorPage.h"
#include "online/ui/AddOnsPage.h"
#include "ui_TMain.h"

OnlineServices& TMain::online() {
    return m_online->services();
}

void TMain::createOnline() {
    m_online = new OnlineFeature(*ui, m_ctx, m_registry, this);
    registerFeature(*m_online);
    connect(m_online, &OnlineFeature::buildLineChanged, this, &TMain::showBuildLine);
    connect(&m_onlineTimer, &QTimer::timeout, m_online,
            [this] { m_online->onlineTimerFired(m_onlineTimer); });

    auto* page = static_cast<AddOnsPage*>(m_pages[int(Page::AddOns)]);
    AddOns& addOns = m_online->services().addOns();
    page->setAddOns(addOns);
    // The rows arrive after the page was shown: the scroll bar follows the page's new height.
    connect(page, &AddOnsPage::heightChanged, this, [this, page] {
        if (m_currentPage == Page::AddOns)
            m_sideMenu->scrollWith(page, page->scrolls());
    });
    auto* import = new AddOnImport(m_ctx, addOns, *m_editor, m_dialogs, this);
    connect(page, &AddOnsPage::addToHostsRequested, import, &AddOnImport::run);
    connect(import, &AddOnImport::editorPageRequested, this, [this] { SelectTab(Page::Editor); });
}
