/*
 * Fetches the installation id from id.php through its own client and writes it to the registry
 * value AppId. m_running and m_askAgainOnFailure fold calls made during a request into at most one
 * more request, made only after a failure.
 */
#include "InstallationId.h"

#include "ServiceValues.h"
#include "core/TextLines.h"
#include "services/AppContext.h"
#include "settings/KeyedLine.h"
#include "settings/Registry.h"

InstallationId::InstallationId(AppContext& ctx, Registry& registry, QObject* parent)
    : QObject(parent), m_ctx(ctx), m_registry(registry) {}

void InstallationId::getAppId() {
    if (m_running) {
        m_askAgainOnFailure = true;
        return;
    }
    m_running = true;
    m_askAgainOnFailure = false;
    m_client.get(serviceUrl(m_ctx.ReadOption(Option::ServiceUrl), QStringLiteral("id.php")),
                 ReplyLimit::Text, this, [this](const HttpResult& r) { received(r); });
}

void InstallationId::received(const HttpResult& result) {
    // Cleared first, because getAppId() returns at once while m_running is set and the retry would
    // never start.
    m_running = false;
    if (!result.ok() || result.body.isEmpty()) {
        if (m_askAgainOnFailure)
            getAppId();
        return;
    }
    // Only the first line counts; anything after it is ignored.
    const TextLines lines = TextLines::fromBytes(result.body);
    // The id is the text between #ResponseId=" and "; on the first line of the reply.
    const QString id = QString::fromUtf8(
        TextBetween("#ResponseId=\"", "\";", lines.isEmpty() ? QByteArrayView() : lines.at(0)));
    m_registry.WriteRegistry(kProgramKey, QStringLiteral("AppId"), id);
    emit idStored(id);
}
