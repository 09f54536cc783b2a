/*
 * Fetches info.ini through the shared client and applies it: it stores links and advert options,
 * opens messages, shows the new-version status and fetches or reuses the advert picture under
 * bin/res/. m_advertLink is set by apply() or storedAdvert() and read by advertHasLink() and
 * openAdvert().
 */
#include "ServiceInfo.h"

#include "HttpClient.h"
#include "ServiceInfoFile.h"
#include "ServiceValues.h"
#include "services/AppContext.h"

#include <QFile>

ServiceInfo::ServiceInfo(AppContext& ctx, HttpClient& client, QObject* parent)
    : QObject(parent), m_ctx(ctx), m_client(client), m_advertLink(kNoLink) {}

void ServiceInfo::start() {
    m_ctx.UpdateStatus(m_ctx.LoadTranslation(QStringLiteral("GatheringOnlineInfo")),
                       StatusIcon::None, Priority::Minor);
    getOnlineInfo();
}

void ServiceInfo::getOnlineInfo() {
    const QUrl url = serviceUrl(m_ctx.ReadOption(Option::ServiceUrl), QStringLiteral("info.ini"));
    // Passing this as context drops the callback when this object is destroyed before the reply.
    m_client.get(url, ReplyLimit::Text, this, [this](const HttpResult& result) {
        if (!result.ok() || result.body.isEmpty())
            return;
        apply(readServiceInfo(TextLines::fromBytes(result.body)));
    });
}

void ServiceInfo::apply(const ServiceInfoFile& info) {
    for (const ServiceInfoFile::Link& link : info.links)
        m_ctx.WriteOption(link.option, link.value);

    // Ad and AdId are written before the picture is fetched, so a later run's storedAdvert() can
    // find them.
    if (info.advertId) {
        m_ctx.WriteOption(Option::Ad, QStringLiteral("true"));
        m_ctx.WriteOption(Option::AdId, *info.advertId);
    }
    // Set before showAdvert(), which may emit advertReady() at once for a picture already on disk,
    // so a click right after sees the new link.
    if (info.advertLink) {
        m_advertLink = *info.advertLink;
        m_ctx.WriteOption(Option::AdLink, *info.advertLink);
    }
    if (info.advertId)
        showAdvert(*info.advertId);

    for (const ServiceInfoFile::Message& message : info.messages)
        m_ctx.OpenMessage(message.content, storedLink(message.link));

    // SubVersion counts only when the stored Version equals the reply's.
    if (announcesNewVersion(info, m_ctx.ReadOption(Option::Version).toUtf8(),
                            m_ctx.ReadOption(Option::SubVersion).toUtf8()))
        m_ctx.UpdateStatus(m_ctx.LoadTranslation(QStringLiteral("NewVersionAvailable")),
                           StatusIcon::Update, Priority::NewVersion);
    emit finished();
}

void ServiceInfo::showAdvert(const QString& id) {
    const QString path = advertPicturePath(id);
    // A stored picture is never fetched again: a new advert comes with a new id.
    if (QFile::exists(path)) {
        emit advertReady(path);
        return;
    }
    const QUrl url =
        serviceUrl(m_ctx.ReadOption(Option::ServiceUrl), urlPathPiece(id + QStringLiteral(".png")));
    // download() replaces the picture only with a complete 2xx reply, so a failed fetch leaves no
    // file and a later run tries again.
    m_client.download(url, path, ReplyLimit::Picture, this, [this, path](const HttpResult& r) {
        if (r.ok())
            emit advertReady(path);
    });
}

std::optional<QString> ServiceInfo::storedAdvert() {
    // Only while Ad is "true" and CheckForUpdates is exactly "false"; any other value gives
    // nothing.
    if (!m_ctx.optionIsTrue(Option::Ad) ||
        m_ctx.ReadOption(Option::CheckForUpdates) != QLatin1String("false"))
        return std::nullopt;
    const QString id = m_ctx.ReadOption(Option::AdId);
    // AdId comes from stored options and is used in a path, so it is checked again here;
    // readAdvert() checked only the reply's id.
    if (!isBareFileName(id) || !QFile::exists(advertPicturePath(id)))
        return std::nullopt;
    m_advertLink = m_ctx.ReadOption(Option::AdLink);
    return advertPicturePath(id);
}

bool ServiceInfo::advertHasLink() const {
    return m_advertLink != kNoLink && isServiceLink(m_advertLink);
}

void ServiceInfo::openAdvert() {
    if (advertHasLink())
        m_ctx.platform().openLink(m_advertLink);
}

QString ServiceInfo::advertPicturePath(const QString& id) const {
    return m_ctx.binPath(QStringLiteral("res/")) + id + QStringLiteral(".png");
}
