#pragma once

#include "AddOns.h"
#include "HttpClient.h"
#include "InstallationId.h"
#include "ServiceInfo.h"

#include <QObject>

class AppContext;
class Registry;

// The online parts the window owns: the shared client (whose signals drive the progress
// strip), the service information, the installation id (with its own client) and the
// add-ons catalogue.
class OnlineServices : public QObject {
public:
    OnlineServices(AppContext& ctx, Registry& registry, QObject* parent = nullptr)
        : QObject(parent), m_serviceInfo(ctx, m_client), m_installationId(ctx, registry),
          m_addOns(ctx, m_client) {}

    HttpClient& client() { return m_client; }
    ServiceInfo& serviceInfo() { return m_serviceInfo; }
    InstallationId& installationId() { return m_installationId; }
    AddOns& addOns() { return m_addOns; }

private:
    HttpClient m_client;
    ServiceInfo m_serviceInfo;
    InstallationId m_installationId;
    AddOns m_addOns;
};
