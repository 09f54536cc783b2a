/*
 * Builds and runs the main window. The constructor sets up the form, the notifications, the
 * context, the registry, the hosts and the services, then the pages, the features that plug into
 * start-up and the Ctrl+number shortcuts. formCreate performs the ordered start-up steps, calling
 * every registered feature's hook at each step. Closing asks about unsaved edits and writes the
 * options back at most once. A change to the hosts file made outside the program reloads the home
 * list and the editor, after a question when edits are pending. resizeEvent keeps the top bar,
 * editor and bottom widgets fitted to the window.
 */
#include "TMain.h"

#include "HostsFileWatch.h"
#include "Notifications.h"
#include "SideMenu.h"
#include "backups/Backups.h"
#include "backups/ui/BackupsPage.h"
#include "console/ui/DebugConsole.h"
#include "core/Platform.h"
#include "core/StartupHooks.h"
#include "editor/ui/EditorPage.h"
#include "hosts/ui/HomePage.h"
#include "online/ui/AddOnsPage.h"
#include "platform/SafeFile.h"
#include "security/ui/LockPanel.h"
#include "security/ui/SecurityPage.h"
#include "settings/Switches.h"
#include "settings/ui/SettingsPage.h"
#include "ui_TMain.h"
#include "widgets/Dialogs.h"
#include "widgets/Fonts.h"
#include "widgets/SwitchLook.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QShortcut>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it is wrapped in a plain static function
// outside the anonymous one.
static void initResources() {
    Q_INIT_RESOURCE(app);
}

namespace {
// The resources and font substitutes are registered before setupUi, which creates the form's
// widgets.
std::unique_ptr<Ui::TMain> createUi(QWidget* window) {
    initResources();
    registerFontSubstitutes();
    auto ui = std::make_unique<Ui::TMain>();
    ui->setupUi(window);
    return ui;
}
} // namespace

TMain::TMain(Platform& platform, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), ui(createUi(this)), m_platform(platform), m_dialogs(dialogs),
      m_notifications(new Notifications(*ui, platform, this)),
      m_ctx(platform, m_options, m_translator, *m_notifications),
      m_registry(m_ctx, platform.registryDir), m_hosts(m_ctx),
      m_services(m_ctx, dialogs, m_hosts, m_registry), m_sideMenu(new SideMenu(*ui, m_ctx, this)),
      m_hostsWatch(new HostsFileWatch(this)) {
    setObjectName(QStringLiteral("Main"));
    setFont(sansFont(13));

    createPages();
    connect(m_sideMenu, &SideMenu::pageClicked, this, qOverload<Page>(&TMain::SelectTab));
    // Ctrl+1 to Ctrl+6 map to Page(n), since the digit keys are consecutive: n = 3 gives Key_3.
    // activate ignores entries that are hidden or covered.
    for (int n = 1; n <= 6; ++n) {
        auto* shortcut = new QShortcut(
            QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key(Qt::Key_0 + n))), this);
        connect(shortcut, &QShortcut::activated, this,
                [this, n] { m_sideMenu->activate(Page(n)); });
    }
    ui->panel_letsgo->hide();
    connect(ui->image_letsgo_start, &ClickableLabel::clicked, ui->panel_letsgo, &QWidget::hide);

    m_onlineTimer.setObjectName(QStringLiteral("timer_Online"));
    // The online timer fires once, one second after construction, unless LoadOptions or formCreate
    // stops it first.
    m_onlineTimer.setSingleShot(true);
    m_onlineTimer.setInterval(1000);
    m_onlineTimer.start();

    createFeatures();
    switchWindowState(WindowState::Compact);
    connect(m_hostsWatch, &HostsFileWatch::changed, this, &TMain::hostsChangedOutside);
}

TMain::~TMain() {
    // The controls go first, while the window's parts they report to still exist.
    delete m_notifications;
    // Only direct children are collected; each deleted child takes its own children with it.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

// The five scrolling pages share the container beside the side menu; the editor covers the
// whole page area.
void TMain::createPages() {
    QWidget* container = ui->panel_Container;
    m_home = new HomePage(m_services, container);
    // Home (282 high) and backups (385 high) are placed so that scrollWith can compare their
    // heights with the 290-pixel view. The editor sits below the 55-pixel top bar and is lowered
    // behind the other widgets.
    m_home->setGeometry(0, 0, 415, 282);
    m_backups = new BackupsPage(m_services, container);
    m_backups->setGeometry(0, 0, 415, 385);
    m_editor = new EditorPage(m_services, this);
    m_editor->setGeometry(0, 55, 640, 320);
    m_editor->lower();
    m_settings = new SettingsPage(m_services, container);

    for (PageWidget* page : {static_cast<PageWidget*>(m_home), static_cast<PageWidget*>(m_editor),
                             static_cast<PageWidget*>(new AddOnsPage(m_services, container)),
                             static_cast<PageWidget*>(m_settings),
                             static_cast<PageWidget*>(new SecurityPage(m_services, container)),
                             static_cast<PageWidget*>(m_backups)}) {
        // Pages are stored by their own page() value, which is how the page lookups and the
        // Security cast in createFeatures find them.
        m_pages[int(page->page())] = page;
        // All pages but the editor start hidden; the editor stays shown, lowered beneath the rest.
        if (page != m_editor)
            page->hide();
        connectPage(page);
    }
    // The scroll bar is raised again because the new pages were stacked above it.
    ui->ScrollBar->raise();

    connect(m_editor, &EditorPage::closed, this,
            [this] { SelectTab(m_startPage == Page::Editor ? Page::Home : m_startPage); });
    connect(m_editor, &EditorPage::windowSizeableRequested, this,
            [this] { applyWindowFlags(true, false); });
}

void TMain::connectPage(PageWidget* page) {
    connect(page, &PageWidget::pageRequested, this, qOverload<Page>(&TMain::SelectTab));
    connect(page, &PageWidget::windowStateRequested, this, &TMain::switchWindowState);
    connect(page, &PageWidget::messageCloseRequested, this, [this] {
        // Only a fully open message is closed on a page's request; one still sliding is left as it
        // is.
        if (messageOpen())
            closeMessage();
    });
    connect(page, &PageWidget::raisedInWindow, this, &TMain::raisedInWindow);
    connect(this, &TMain::languageChanged, page, &PageWidget::retranslate);
}

// The features that plug into start-up and the window: each is created here, registered for
// its start-up steps and connected to the window's signals. The switches, the lock panel, the
// online services and the console come here.
void TMain::createFeatures() {
    // This cast relies on createPages having stored a SecurityPage under Page::Security.
    auto* security = static_cast<SecurityPage*>(m_pages[int(Page::Security)]);
    connect(security, &SecurityPage::failedAttemptsWarning, this, [this](bool shown) {
        ui->icon_Menu5_Warning1->setToolTip(
            m_ctx.LoadTranslation(QStringLiteral("SavedPasswords")));
        ui->icon_Menu5_Warning1->setVisible(shown);
    });
    m_lockPanel = new LockPanel(m_services, this);
    connect(m_lockPanel, &LockPanel::showLogRequested, security, &SecurityPage::showFailedAttempts);
    connect(this, &TMain::raisedInWindow, m_lockPanel, &LockPanel::raiseIfShown);
    connect(this, &TMain::languageChanged, m_lockPanel, &LockPanel::retranslate);
    // The start-up hooks run in registration order, so the lock panel's come before those
    // registered after it.
    registerFeature(*m_lockPanel);
    createOnline();
    m_switches = new Switches(m_ctx, m_options, m_ctx.platform(), m_registry, this);
    registerFeature(*m_switches);
    // Every knob of the window shows its switch; a click on any knob toggles it.
    connect(m_switches, &Switches::switchChanged, this,
            [this](int number, bool on) { showSwitch(this, number, on); });
    connect(m_switches, &Switches::switchChanged, m_backups, [this](int number, bool on) {
        // Switch 8 also sets the backups page's automatic naming.
        if (number == 8)
            m_backups->setAutomaticName(on);
    });
    connect(m_switches, &Switches::passwordNeeded, this, [this] { SelectTab(Page::Security); });
    connect(m_sideMenu, &SideMenu::switchClicked, m_switches, &Switches::Switch);
    connect(m_settings, &SettingsPage::switchClicked, m_switches, &Switches::Switch);
    connect(m_backups, &BackupsPage::switchClicked, m_switches, &Switches::Switch);
    connect(security, &SecurityPage::switchClicked, m_switches, &Switches::Switch);
    connect(m_switches, &Switches::switchChanged, security, &SecurityPage::switchChanged);
    // The switches read the security page's positions through this callback each time they need
    // them.
    m_switches->setOpenOnFailPositions([security] { return security->openOnFailPositions(); });
    connect(m_settings, &SettingsPage::languageChosen, this, &TMain::LoadLanguage);

    // The console lies under the top bar; started with --console it shows above it.
    m_console = new DebugConsole(m_ctx, m_dialogs, m_hosts, m_editor->slide(), this);
    m_console->stackUnder(ui->panel_top);
    if (QCoreApplication::arguments().contains(QStringLiteral("--console")))
        m_console->raise();
    connect(m_backups, &BackupsPage::debugOutput, m_console, &DebugConsole::setOutput);
}

void TMain::registerFeature(StartupHooks& feature) {
    m_features.push_back(&feature);
}

// step is a pointer to a hook member function, called on each feature in the order it was
// registered.
template <typename Step> void TMain::runStartupHooks(Step step) {
    for (StartupHooks* feature : m_features)
        (feature->*step)();
}

bool TMain::formCreate() {
    // 1. AppDir comes with the platform; 2. the language list starts empty.
    m_translator.clear();
    // 3. Options, then what the features restore from them.
    if (!LoadOptions())
        return false;
    // Features can restore their state only after the options exist, so their hooks run once the
    // options have loaded.
    runStartupHooks(&StartupHooks::optionsLoaded);
    // The download link is read here, after the options have loaded.
    m_notifications->setDownloadLink(m_ctx.ReadOption(Option::DownloadUrl));
    // 4. Language and control texts.
    LoadLanguage();
    // 5. First start after installation.
    if (QFile::exists(m_ctx.binPath(QStringLiteral("first_use"))))
        firstStart();
    // 6. Lock panel.
    runStartupHooks(&StartupHooks::beforeHostsLoaded);
    // 7. Hosts file.
    if (std::optional<Error> e = m_hosts.LoadHostsFile()) {
        // A hosts file that cannot be loaded ends start-up with false, after the dialog.
        m_dialogs.error(
            QStringLiteral("Error (%1) with message %2 occurred.").arg(e->kindName(), e->message));
        return false;
    }
    m_hostsWatch->watch(m_hosts.path());
    // 8. Backups list; 9. the installation id when none is stored.
    m_backups->LoadBackups();
    runStartupHooks(&StartupHooks::backupsLoaded);
    // 10. Start-up backup.
    m_services.backups().AutoBackupAtStart();
    // 11. Failed-attempts log.
    runStartupHooks(&StartupHooks::startupBackupDone);
    // 12. The blocked and boosted lists start empty with the home page.
    // 13. Opening page. A value that is not a number opens the home page.
    bool ok = false;
    // For example, " 4 " trims to 4 and opens Page(4); an empty or non-numeric value leaves ok
    // false and opens home.
    const int opening = m_ctx.ReadOption(Option::OpeningTab).trimmed().toInt(&ok);
    m_startPage = ok ? Page(opening) : Page::Home;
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
    // A missing file is treated like a failed read, without trying to read it.
    std::optional<TextLines> lines =
        QFile::exists(path) ? readTextFile(path, &error) : std::nullopt;
    if (!lines) {
        // A start without options stops the online timer, so no online work follows.
        m_onlineTimer.stop();
        m_dialogs.error(QStringLiteral("Some files required to run Tarnwick cannot be found, "
                                       "please re-install the software."));
        return false;
    }
    m_options = Options(std::move(*lines));
    // formClose writes options only when this flag is set, so a failed start never overwrites the
    // file.
    m_optionsLoaded = true;
    return true;
}

void TMain::LoadLanguage() {
    // The language file is the option's value appended to the lng folder.
    const QString path = m_ctx.binPath(QStringLiteral("lng/")) + m_ctx.ReadOption(Option::Language);
    if (std::optional<Error> e = m_translator.load(path)) {
        const QString operation = QStringLiteral("P_LoadLanguage");
        // A file that cannot be opened is reported as Serious, so it stays on the bar with a
        // sound. Any other load error is reported at Result priority with the raw message.
        if (e->kind == ErrorKind::EFOpenError)
            m_ctx.reportFailure(operation, e->kindName(), m_ctx.LoadTranslation(e->kindName()),
                                Priority::Serious, QStringLiteral("EFOpenError_More"));
        else
            m_ctx.reportFailure(operation, e->kindName(),
                                QStringLiteral("Error %1.").arg(e->message), Priority::Result,
                                QStringLiteral("ReadMore"));
    }
    // The remaining steps run even when loading failed, so the build line, the menu and the pages
    // are retranslated in every case.
    m_qtTexts.follow(m_ctx.ReadOption(Option::Language));
    showBuildLine();
    m_sideMenu->retranslate();
    emit languageChanged();
    QCoreApplication::processEvents();
}

// The lower-cased version line with the installation id: "version 2.5.rc1 - #id".
void TMain::showBuildLine() {
    // The line joins the translated label, the version and subversion with a dot, and the stored
    // installation id; asciiLower then lowers the whole line.
    const QString line = m_ctx.LoadTranslation(QStringLiteral("Version")) + QLatin1Char(' ') +
                         m_ctx.ReadOption(Option::Version) + QLatin1Char('.') +
                         m_ctx.ReadOption(Option::SubVersion) + QStringLiteral(" - #") +
                         m_registry.ReadRegistry(QStringLiteral("AppId"));
    ui->label_BuildInfo->setText(asciiLower(line));
}

void TMain::firstStart() {
    // The features' first-start hooks run before the welcome panel shows. Removing first_use keeps
    // the next run from repeating this, and the update folder is removed as well.
    runStartupHooks(&StartupHooks::firstStart);
    letsGo();
    QFile::remove(m_ctx.binPath(QStringLiteral("first_use")));
    QDir(m_ctx.binPath(QStringLiteral("update"))).removeRecursively();
}

void TMain::letsGo() {
    ui->label_letsgo_title->setText(m_ctx.LoadTranslation(QStringLiteral("ThankYou")));
    ui->panel_letsgo->show();
    ui->panel_letsgo->raise();
    // raisedInWindow lets the lock panel raise itself over the welcome panel when it is shown.
    emit raisedInWindow();
}

bool TMain::messageOpen() const {
    return m_notifications->messageOpen();
}

void TMain::closeMessage() {
    m_notifications->closeMessage();
}

void TMain::formClose() {
    // Options are written once per run, and never after a start that failed to load them.
    if (m_closed || !m_optionsLoaded)
        return;
    m_closed = true;
    const QString path = m_ctx.binPath(QStringLiteral("options.ini"));
    if (std::optional<Error> e = replaceFileContents(path, m_options.lines().toBytes()))
        m_dialogs.error(failureText(QStringLiteral("P_SaveOptions"), e->kindName(),
                                    e->message + QStringLiteral(" (") + path + QLatin1Char(')')));
}

void TMain::closeEvent(QCloseEvent* event) {
    // Once closed, later close events skip the question and go straight to accepting.
    if (!m_closed && !confirmClose()) {
        event->ignore();
        return;
    }
    formClose();
    event->accept();
}

bool TMain::confirmClose() {
    const bool editorChanged = m_editor->hasUnsavedChanges();
    if (!editorChanged && !m_home->hasUnsavedChanges())
        return true;
    // Save closes the window only when the save succeeds. Discard closes without saving, and
    // Cancel or a dismissed dialog keeps the window open.
    switch (m_dialogs.ask(QMessageBox::Warning,
                          m_ctx.LoadTranslation(QStringLiteral("UnsavedOnClose")),
                          QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)) {
    case QMessageBox::Save:
        // The editor holds the whole file as the user last saw it.
        return editorChanged ? m_editor->save() : m_home->save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void TMain::hostsChangedOutside() {
    // While the question is open, further change signals are ignored, so only one question is
    // asked at a time.
    if (m_closed || m_askingAboutChange)
        return;
    const QString path = m_hosts.path();
    // The watch is renewed on every change notice, including ones that return early below.
    m_hostsWatch->watch(path);
    // Our own saves leave the remembered state; a file missing for now is being replaced.
    if (!m_hosts.changedOnDisk() || !QFileInfo::exists(path))
        return;
    const QByteArray now = m_hosts.diskStateNow();
    // Once the user has declined a change, the same file state never prompts again; only a newer
    // change does.
    if (now == m_declinedDiskState)
        return;
    // Without unsaved edits, the file is reloaded without asking.
    if (m_home->hasUnsavedChanges() || m_editor->hasUnsavedChanges()) {
        m_askingAboutChange = true;
        const QMessageBox::StandardButton answer = m_dialogs.ask(
            QMessageBox::Warning, m_ctx.LoadTranslation(QStringLiteral("HostsChangedOutside")),
            QMessageBox::Yes | QMessageBox::No);
        m_askingAboutChange = false;
        if (answer != QMessageBox::Yes) {
            m_declinedDiskState = now;
            m_ctx.UpdateStatus(m_ctx.LoadTranslation(QStringLiteral("HostsChangeKept")),
                               StatusIcon::Warning, Priority::Result);
            return;
        }
    }
    // When the home list fails to reload, the editor is left untouched and the failure is
    // reported.
    if (std::optional<Error> e = m_home->reloadList()) {
        m_ctx.reportFailure(QStringLiteral("P_ReloadHosts"), *e);
        return;
    }
    m_editor->reloadFromFile();
    m_ctx.UpdateStatus(m_ctx.LoadTranslation(QStringLiteral("HostsReloadedOutside")),
                       StatusIcon::File, Priority::Result);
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
    // At 640 x 400 this gives the editor its 640 x 320 size from createPages: the window height
    // less the top and bottom bars.
    m_editor->resize(w, h - 80);
    m_notifications->layoutForHeight(h);
}
