#pragma once

#include "HttpClient.h"

#include <QObject>
#include <QString>

class AppContext;
class Registry;

// The installation id: fetched from the service's id.php and kept in the registry value
// AppId. It has a client of its own, which shows no progress, with the same bounded waits as
// the shared one.
class InstallationId : public QObject {
    Q_OBJECT
public:
    InstallationId(AppContext& ctx, Registry& registry, QObject* parent = nullptr);

    // Fetches and stores the id. A failed request or an empty reply stores nothing and
    // reports nothing. Asked again while a request is under way, it asks once more only if
    // that request fails, so a start-up that asks twice makes the second request only when
    // the first one came to nothing.
    void getAppId();

    HttpClient& client() { return m_client; }

signals:
    // The id (possibly empty: a reply without the key) was written to AppId.
    void idStored(const QString& id);

private:
    void received(const HttpResult& result);

    AppContext& m_ctx;
    Registry& m_registry;
    HttpClient m_client;
    bool m_running = false;
    bool m_askAgainOnFailure = false;
};
