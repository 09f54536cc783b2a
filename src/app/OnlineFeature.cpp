#include "OnlineFeature.h"

#include "online/ProgressStrip.h"
#include "services/AppContext.h"
#include "settings/Registry.h"
#include "ui_TMain.h"

#include <QPixmap>
#include <QTimer>

OnlineFeature::OnlineFeature(Ui::TMain& ui, AppContext& ctx, Registry& registry, QObject* parent)
    : QObject(parent), ui(ui), m_ctx(ctx), m_registry(registry), m_online(ctx, registry) {
    // Only the shared client draws on the strip; the installation id's client shows nothing.
    HttpClient& client = m_online.client();
    connect(&client, &HttpClient::progress, this, &OnlineFeature::showProgress);
    connect(&client, &HttpClient::transferEnded, this, [this] {
        this->ui.progressbar_progress->resize(ProgressStrip::IdleWidth,
                                              this->ui.progressbar_progress->height());
    });

    ServiceInfo& info = m_online.serviceInfo();
    connect(&info, &ServiceInfo::advertReady, this, &OnlineFeature::showAdvert);
    connect(&info, &ServiceInfo::finished, this, &OnlineFeature::buildLineChanged);
    connect(&m_online.installationId(), &InstallationId::idStored, this,
            &OnlineFeature::buildLineChanged);

    connect(ui.img_ad, &ClickableLabel::clicked, &info, &ServiceInfo::openAdvert);
    connect(ui.img_ad, &ClickableLabel::entered, this, [this] {
        this->ui.img_ad->setCursor(m_online.serviceInfo().advertHasLink() ? Qt::PointingHandCursor
                                                                          : Qt::ArrowCursor);
    });
    connect(ui.label_AdDetails, &ClickableLabel::clicked, this, [this] {
        const QString contact = m_ctx.ReadOption(Option::ContactUrl);
        if (!contact.isEmpty())
            m_ctx.platform().openLink(contact);
    });
}

void OnlineFeature::optionsLoaded() {
    if (std::optional<QString> path = m_online.serviceInfo().storedAdvert())
        showAdvert(*path);
}

void OnlineFeature::firstStart() {
    m_online.installationId().getAppId();
}

void OnlineFeature::backupsLoaded() {
    if (m_registry.ReadRegistry(QStringLiteral("Appid")).isEmpty())
        m_online.installationId().getAppId();
}

// Start-up stops the timer when CheckForUpdates is "false", but a status text lets the timer's
// tick run earlier when start-up outlasts its interval: that tick asks the service nothing either.
void OnlineFeature::onlineTimerFired(QTimer& timer) {
    timer.stop();
    if (m_ctx.ReadOption(Option::CheckForUpdates) == QLatin1String("false"))
        return;
    m_online.serviceInfo().start();
}

// A picture that cannot be read leaves the advert area as it is.
void OnlineFeature::showAdvert(const QString& path) {
    const QPixmap picture(path, "PNG");
    if (picture.isNull())
        return;
    ui.img_ad->setPixmap(
        picture.scaled(ui.img_ad->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    ui.img_ad->show();
    ui.img_ad->raise();
}

void OnlineFeature::showProgress(qint64 received, qint64 total) {
    QWidget* fill = ui.progressbar_progress;
    fill->resize(ProgressStrip::width(received, total, fill->width()), fill->height());
}
