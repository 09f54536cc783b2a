#pragma once

#include "backups/Backups.h"
#include "hosts/HostsStore.h"

class AppContext;
class Dialogs;
class Registry;

// What a page may use: the shared context (options, texts, notifications, platform), the
// dialogs, the hosts list, the registry and the backups. The window owns every piece and hands
// the same PageServices to each page's constructor; a page reaches nothing else, in particular
// no other page and not the window: it asks the window through its signals.
class PageServices {
public:
    PageServices(AppContext& context, Dialogs& dialogs, HostsStore& hosts, Registry& registry)
        : m_context(context), m_dialogs(dialogs), m_hosts(hosts), m_registry(registry) {}

    AppContext& context() const { return m_context; }
    Dialogs& dialogs() const { return m_dialogs; }
    HostsStore& hosts() const { return m_hosts; }
    Registry& registry() const { return m_registry; }
    Backups backups() const { return Backups(m_context); }

private:
    AppContext& m_context;
    Dialogs& m_dialogs;
    HostsStore& m_hosts;
    Registry& m_registry;
};
