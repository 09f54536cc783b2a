#pragma once

#include <QObject>
#include <QString>
#include <optional>

class AppContext;
class HttpClient;
struct ServiceInfoFile;

// The service information of each run (info.ini): the links stored as options, the
// new-version notice, the message of the day and the advert of the side menu.
class ServiceInfo : public QObject {
    Q_OBJECT
public:
    ServiceInfo(AppContext& ctx, HttpClient& client, QObject* parent = nullptr);

    // The one-second timer's tick: shows GatheringOnlineInfo, then getOnlineInfo(). The
    // caller stops its timer first; start-up does not start it when CheckForUpdates is
    // "false".
    void start();
    // Fetches info.ini and applies it. A failed request or an empty reply changes nothing and
    // is not reported. finished() follows when a reply was applied.
    void getOnlineInfo();

    // The advert stored by an earlier run, to show at start-up while update checks are off
    // (Ad is "true", CheckForUpdates is "false" and the picture exists): its picture's path.
    // Sets the advert's link from AdLink.
    std::optional<QString> storedAdvert();
    // AdvertLink: where a click on the advert goes, or "NoLink".
    QString advertLink() const { return m_advertLink; }
    bool advertHasLink() const;
    // The advert was clicked: opens its link, when it has one.
    void openAdvert();

    // bin/res/ + id + ".png".
    QString advertPicturePath(const QString& id) const;

signals:
    // The advert's picture is stored at path: load it and show it over the advert area
    // (a file that is not a readable PNG is not shown).
    void advertReady(const QString& path);
    // A reply was applied; refresh the build line (it may show a newly stored id).
    void finished();

private:
    void apply(const ServiceInfoFile& info);
    void showAdvert(const QString& id);

    AppContext& m_ctx;
    HttpClient& m_client;
    QString m_advertLink;
};
