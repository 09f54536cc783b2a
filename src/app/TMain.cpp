#include "TMain.h"

#include "Notifications.h"
#include "backups/Backups.h"
#include "backups/ui/BackupsPage.h"
#include "core/Platform.h"
#include "editor/ui/EditorPage.h"
#include "hosts/ui/HomePage.h"
#include "i18n/ui/InterfaceTexts.h"
#include "platform/SafeFile.h"
#include "ui_TMain.h"
#include "widgets/Dialogs.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>

static void initResources() {
    Q_INIT_RESOURCE(app);
}

namespace {
std::unique_ptr<Ui::TMain> createUi(QWidget* window) {
    initResources();
    // Arial's metric-compatible stand-in on Linux desktops.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    auto ui = std::make_unique<Ui::TMain>();
    ui->setupUi(window);
    return ui;
}

QWidget* emptyPage(QWidget* container, const char* name, int height) {
    auto* page = new QWidget(container);
    page->setObjectName(QLatin1String(name));
    page->setGeometry(0, 0, 415, height);
    page->hide();
    return page;
}
} // namespace

TMain::TMain(Platform& platform, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), ui(createUi(this)), m_platform(platform), m_dialogs(dialogs),
      m_notifications(new Notifications(*ui, platform, this)),
      m_ctx(platform, m_options, m_translator, *m_notifications),
      m_registry(m_ctx, platform.registryDir), m_hosts(m_ctx) {
    setObjectName(QStringLiteral("Main"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    setFont(font);

    m_home = new HomePage(*this, ui->panel_Container);
    m_home->setGeometry(0, 0, 415, 282);
    m_addOnsPage = emptyPage(ui->panel_Container, "panel_Menu3", 287);
    m_settingsPage = emptyPage(ui->panel_Container, "panel_Menu4", 487);
    m_securityPage = emptyPage(ui->panel_Container, "panel_Menu5", 527);
    m_backups = new BackupsPage(*this, ui->panel_Container);
    m_backups->setGeometry(0, 0, 415, 385);
    for (QWidget* page : {static_cast<QWidget*>(m_home), static_cast<QWidget*>(m_backups)})
        page->hide();
    ui->ScrollBar->raise();

    m_editor = new EditorPage(*this, this);
    m_editor->setGeometry(0, 55, 640, 320);
    m_editor->lower();
    ui->panel_letsgo->hide();

    for (int n = 1; n <= 6; ++n)
        menuLabel(n)->installEventFilter(this);
    for (QWidget* w : {
             static_cast<QWidget*>(ui->icon_1_help),
             static_cast<QWidget*>(ui->icon_2_wordpress),
             static_cast<QWidget*>(ui->icon_3_feedback),
             static_cast<QWidget*>(ui->icon_4_paypal),
             static_cast<QWidget*>(ui->image_letsgo_start),
         })
        w->installEventFilter(this);
    connect(ui->ScrollBar, &QScrollBar::valueChanged, this, &TMain::ScrollBarChange);

    m_onlineTimer.setObjectName(QStringLiteral("timer_Online"));
    m_onlineTimer.setSingleShot(true);
    m_onlineTimer.setInterval(1000);
    connect(&m_onlineTimer, &QTimer::timeout, this, &TMain::getOnlineInfo);
    m_onlineTimer.start();

    setEditorWindowState(false);
}

TMain::~TMain() {
    // The controls go first, while the window's parts they report to still exist; their
    // destruction sends events through the filters, which are taken down before.
    m_destroying = true;
    delete m_notifications;
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

bool TMain::formCreate() {
    // 1. AppDir comes with the platform; 2. the language list starts empty.
    m_translator.clear();
    // 3. Options.
    if (!LoadOptions())
        return false;
    m_notifications->setDownloadLink(m_ctx.ReadOption(Option::DownloadUrl));
    // 4. Language and control texts.
    LoadLanguage();
    // 5. First start after installation.
    if (QFile::exists(m_ctx.binPath(QStringLiteral("first_use"))))
        firstStart();
    // 6. Lock panel.
    showLockPanelIfOn();
    // 7. Hosts file.
    if (std::optional<Error> e = m_hosts.LoadHostsFile()) {
        m_dialogs.error(
            QStringLiteral("Error (%1) with message %2 occurred.").arg(e->kindName(), e->message));
        return false;
    }
    // 8. Backups list.
    m_backups->LoadBackups();
    // 9. Installation id.
    if (m_registry.ReadRegistry(QStringLiteral("Appid")).isEmpty())
        getAppId();
    // 10. Start-up backup; the date is made safe for a file name.
    Backups(m_ctx).AutoBackupAtStart();
    // 11. Failed-attempts log.
    showFailedAttemptsLog();
    // 12. The blocked and boosted lists start empty with the home page.
    // 13. Opening page. A value that is not a number opens the home page.
    bool ok = false;
    m_startPage = m_ctx.ReadOption(Option::OpeningTab).trimmed().toInt(&ok);
    if (!ok)
        m_startPage = 1;
    SelectTab(m_startPage);
    // 14. Online timer.
    if (m_ctx.ReadOption(Option::CheckForUpdates) == QLatin1String("false"))
        m_onlineTimer.stop();
    // 15. The HTTP client's connect timeout is set where the online services create it.
    return true;
}

bool TMain::LoadOptions() {
    const QString path = m_ctx.binPath(QStringLiteral("options.ini"));
    Error error;
    std::optional<TextLines> lines =
        QFile::exists(path) ? readTextFile(path, &error) : std::nullopt;
    if (!lines) {
        m_onlineTimer.stop();
        m_dialogs.error(QStringLiteral("Some files required to run Tarnwick cannot be found, "
                                       "please re-install the software."));
        return false;
    }
    m_options = Options(std::move(*lines));
    m_optionsLoaded = true;
    restoreSwitches();
    return true;
}

void TMain::restoreSwitches() {
    // The stored switches and the stored advert are restored here once they exist.
}

void TMain::LoadLanguage() {
    const QString path = m_ctx.binPath(QStringLiteral("lng/")) + m_ctx.ReadOption(Option::Language);
    if (std::optional<Error> e = m_translator.load(path)) {
        if (e->kind == ErrorKind::EFOpenError)
            m_ctx.reportError(QStringLiteral("[P_LoadLanguage/EFOpenError] ") +
                                  m_ctx.LoadTranslation(QStringLiteral("EFOpenError")),
                              4, QStringLiteral("EFOpenError_More"));
        else
            m_ctx.reportError(
                QStringLiteral("[P_LoadLanguage/%1] Error %2.").arg(e->kindName(), e->message), 3,
                QStringLiteral("ReadMore"));
    }
    applyInterfaceTexts(this, m_ctx, m_registry.ReadRegistry(QStringLiteral("AppId")));
    QCoreApplication::processEvents();
}

void TMain::firstStart() {
    getAppId();
    letsGo();
    QFile::remove(m_ctx.binPath(QStringLiteral("first_use")));
    QDir(m_ctx.binPath(QStringLiteral("update"))).removeRecursively();
}

void TMain::letsGo() {
    ui->label_letsgo_title->setText(m_ctx.LoadTranslation(QStringLiteral("ThankYou")));
    ui->panel_letsgo->show();
    ui->panel_letsgo->raise();
    keepOverlaysOnTop();
}

void TMain::showLockPanelIfOn() {
    // The lock panel comes with the security features.
}

void TMain::showFailedAttemptsLog() {
    // The failed-attempts log comes with the security features.
}

void TMain::getAppId() {
    // The installation id comes with the online services.
}

void TMain::getOnlineInfo() {
    // The service information request comes with the online services.
}

void TMain::keepOverlaysOnTop() {
    // The lock panel, once it exists, is raised here above whatever came to the front.
}

void TMain::SaveHosts(LinesSource source) {
    if (source == LinesSource::HostsList)
        m_hosts.SaveHosts(m_hosts.lines());
    else
        m_hosts.SaveHosts(m_editor->editorLines());
}

bool TMain::messageOpen() const {
    return m_notifications->messageOpen();
}

void TMain::closeMessage() {
    m_notifications->closeMessage();
}

void TMain::formClose() {
    if (m_closed || !m_optionsLoaded)
        return;
    m_closed = true;
    const QString path = m_ctx.binPath(QStringLiteral("options.ini"));
    if (std::optional<Error> e = replaceFileContents(path, m_options.lines().toBytes()))
        m_dialogs.error(
            QStringLiteral("[P_SaveOptions/%1] %2 (%3)").arg(e->kindName(), e->message, path));
}

void TMain::closeEvent(QCloseEvent* event) {
    formClose();
    event->accept();
}

void TMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    ui->panel_top->resize(w, 55);
    ui->top_shadow->resize(w, 5);
    // The title and build line stay at the top right corner.
    ui->label_Apptitle->move(w - 640 + 515, 10);
    ui->label_BuildInfo->move(w - 640 + 385, 24);
    m_editor->resize(w, h - 80);
    m_notifications->layoutForHeight(h);
}
