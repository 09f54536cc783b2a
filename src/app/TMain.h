#pragma once

#include "hosts/HostsStore.h"
#include "i18n/Translator.h"
#include "services/AppContext.h"
#include "settings/Options.h"
#include "settings/Registry.h"
#include "widgets/Shell.h"

#include <QTimer>
#include <QWidget>
#include <memory>

class BackupsPage;
class Dialogs;
class EditorPage;
class HomePage;
class Notifications;
class Platform;
class QLabel;
namespace Ui {
class TMain;
}

// The one window: owns the shared state, runs start-up and shut-down, navigates between the
// pages and carries the notification channels.
class TMain : public QWidget, public Shell {
    Q_OBJECT
public:
    TMain(Platform& platform, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TMain() override;

    // The start-up sequence. False when the program must end (missing options file,
    // unreadable hosts file); the user has been told.
    bool formCreate();
    // The close sequence: writes the options file back.
    void formClose();

    void LoadLanguage();
    void letsGo();

    // Shell
    AppContext& context() override { return m_ctx; }
    Dialogs& dialogs() override { return m_dialogs; }
    HostsStore& hosts() override { return m_hosts; }
    Registry& registry() override { return m_registry; }
    HomePage& homePage() override { return *m_home; }
    EditorPage& editorPage() override { return *m_editor; }
    BackupsPage& backupsPage() override { return *m_backups; }
    void SelectTab(int page) override;
    int CurrentPage() const override { return m_currentPage; }
    int StartPage() const override { return m_startPage; }
    void setEditorWindowState(bool editor) override;
    void makeWindowSizeable() override;
    bool messageOpen() const override;
    void closeMessage() override;
    void keepOverlaysOnTop() override;
    void SaveHosts(LinesSource source) override;

    Notifications& notifications() { return *m_notifications; }
    Options& options() { return m_options; }
    QTimer& onlineTimer() { return m_onlineTimer; }
    QWidget* pagePanel(int page) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool LoadOptions();
    void restoreSwitches();
    void firstStart();
    void showLockPanelIfOn();
    void showFailedAttemptsLog();
    void getAppId();
    void getOnlineInfo();

    void applyWindowFlags(bool sizeable, bool maximiseButton);
    void highlight(int page);
    void unhighlight(int page);
    void enablePageScroll(QWidget* page);
    void ScrollBarChange(int position);
    void favouriteEnter(int n);
    void favouriteLeave();
    void favouriteClick(int n);
    QLabel* menuLabel(int page) const;
    QWidget* menuBar(int page) const;

    std::unique_ptr<Ui::TMain> ui;
    Platform& m_platform;
    Dialogs& m_dialogs;
    Options m_options;
    Translator m_translator;
    Notifications* m_notifications;
    AppContext m_ctx;
    Registry m_registry;
    HostsStore m_hosts;

    HomePage* m_home;
    EditorPage* m_editor;
    BackupsPage* m_backups;
    QWidget* m_addOnsPage;
    QWidget* m_settingsPage;
    QWidget* m_securityPage;

    QTimer m_onlineTimer;
    int m_currentPage = 0;
    int m_startPage = 0;
    bool m_optionsLoaded = false;
    bool m_closed = false;
    bool m_destroying = false;
};
