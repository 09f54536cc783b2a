#pragma once

#include "hosts/HostsStore.h"
#include "i18n/QtTexts.h"
#include "i18n/Translator.h"
#include "services/AppContext.h"
#include "settings/Options.h"
#include "settings/Registry.h"
#include "widgets/Page.h"
#include "widgets/PageServices.h"
#include "widgets/PageWidget.h"

#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class BackupsPage;
class DebugConsole;
class Dialogs;
class HostsFileWatch;
class EditorPage;
class HomePage;
class LockPanel;
class Notifications;
class OnlineFeature;
class OnlineServices;
class Platform;
class SettingsPage;
class SideMenu;
class Switches;
class StartupHooks;
namespace Ui {
class TMain;
}

// The one window: owns the shared state, creates the pages and the features and connects
// them, runs start-up and shut-down, selects pages and takes its two shapes.
class TMain : public QWidget {
    Q_OBJECT
public:
    TMain(Platform& platform, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TMain() override;

    // The start-up sequence. False when the program must end (missing options file,
    // unreadable hosts file); the user has been told.
    bool formCreate();
    // The close sequence: writes the options file back.
    void formClose();

    // Loads the chosen language file and has every part of the window set its texts.
    void LoadLanguage();
    // The welcome panel of the first start.
    void letsGo();

    // Selects a page by its number; a number outside 1 to 6 selects nothing.
    void SelectTab(int page);
    void SelectTab(Page page);
    int CurrentPage() const { return int(m_currentPage); }
    int StartPage() const { return int(m_startPage); }

    void switchWindowState(WindowState state);
    WindowState currentWindowState() const { return m_windowState; }
    bool messageOpen() const;
    void closeMessage();

    // The shared state, for the features and for tests.
    AppContext& context() { return m_ctx; }
    Dialogs& dialogs() { return m_dialogs; }
    HostsStore& hosts() { return m_hosts; }
    Registry& registry() { return m_registry; }
    Options& options() { return m_options; }
    Notifications& notifications() { return *m_notifications; }
    // The one-shot timer of the service-information request; the online services connect to
    // its timeout.
    QTimer& onlineTimer() { return m_onlineTimer; }
    HomePage& homePage() { return *m_home; }
    EditorPage& editorPage() { return *m_editor; }
    BackupsPage& backupsPage() { return *m_backups; }
    LockPanel& lockPanel() { return *m_lockPanel; }
    OnlineServices& online();
    SettingsPage& settingsPage() { return *m_settings; }
    Switches& switches() { return *m_switches; }
    DebugConsole& console() { return *m_console; }
    PageWidget* pagePanel(int page) const;

signals:
    // The language was loaded again: every page sets its texts.
    void languageChanged();
    // Something was brought to the front of the window: the lock panel, while shown, raises
    // itself above it.
    void raisedInWindow();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createPages();
    void connectPage(PageWidget* page);
    void createFeatures();
    void createOnline();
    void registerFeature(StartupHooks& feature);
    template <typename Step> void runStartupHooks(Step step);

    bool LoadOptions();
    void firstStart();
    void showBuildLine();
    void showEditor();
    void showInContainer(PageWidget* page);
    void applyWindowFlags(bool sizeable, bool maximiseButton);
    // Unsaved changes: Save, Discard or Cancel. True when the window may close.
    bool confirmClose();
    // The watched hosts file changed: reloaded when nothing is unsaved, else the user chooses.
    void hostsChangedOutside();

    std::unique_ptr<Ui::TMain> ui;
    Platform& m_platform;
    Dialogs& m_dialogs;
    Options m_options;
    Translator m_translator;
    QtTexts m_qtTexts;
    Notifications* m_notifications;
    AppContext m_ctx;
    Registry m_registry;
    HostsStore m_hosts;
    PageServices m_services;
    SideMenu* m_sideMenu;
    HostsFileWatch* m_hostsWatch;
    // The outside change the user chose not to load, so that it is not asked about again.
    QByteArray m_declinedDiskState;
    bool m_askingAboutChange = false;

    HomePage* m_home = nullptr;
    EditorPage* m_editor = nullptr;
    BackupsPage* m_backups = nullptr;
    LockPanel* m_lockPanel = nullptr;
    SettingsPage* m_settings = nullptr;
    Switches* m_switches = nullptr;
    DebugConsole* m_console = nullptr;
    // Indexed by page number; entry 0 stays empty.
    PageWidget* m_pages[7] = {};
    std::vector<StartupHooks*> m_features;
    OnlineFeature* m_online = nullptr;

    QTimer m_onlineTimer;
    Page m_currentPage = Page::None;
    Page m_startPage = Page::None;
    WindowState m_windowState = WindowState::Compact;
    bool m_optionsLoaded = false;
    bool m_closed = false;
};
