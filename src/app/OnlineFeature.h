#pragma once

#include "core/StartupHooks.h"
#include "online/OnlineServices.h"

#include <QObject>

class AppContext;
class QTimer;
class Registry;
namespace Ui {
class TMain;
}

// The window's side of the online services: the installation id during start-up, the service
// information on the online timer's tick, the advert area of the side menu and the progress
// strip of the status bar.
class OnlineFeature : public QObject, public StartupHooks {
    Q_OBJECT
public:
    OnlineFeature(Ui::TMain& ui, AppContext& ctx, Registry& registry, QObject* parent);

    OnlineServices& services() { return m_online; }

    // The advert stored by an earlier run, while update checks are off.
    void optionsLoaded() override;
    // The installation id on the first start, and later whenever none is stored.
    void firstStart() override;
    void backupsLoaded() override;
    // The online timer's tick: the service information, once per run, unless CheckForUpdates
    // is "false".
    void onlineTimerFired(QTimer& timer);

signals:
    // The installation id or the service information changed what the build line shows.
    void buildLineChanged();

private:
    void showAdvert(const QString& path);
    void showProgress(qint64 received, qint64 total);

    Ui::TMain& ui;
    AppContext& m_ctx;
    Registry& m_registry;
    OnlineServices m_online;
};
