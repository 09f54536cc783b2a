#pragma once

#include "core/StartupHooks.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

class PageServices;
class UnlockAttempt;
namespace Ui {
class LockPanel;
}

// The lock panel panel_Security: while protection is on it covers the window below the top
// bar from start-up until the stored password is typed. While it is shown nothing beneath it
// takes input: every other part of the window is disabled (parts added later too), and input
// meant for them is dropped, so neither the mouse, Tab, shortcuts, mnemonics nor a page the
// program brings up reach past it.
class LockPanel : public QWidget, public StartupHooks {
    Q_OBJECT
public:
    // window: the main window the panel covers, its parent.
    LockPanel(PageServices& services, QWidget* window);
    ~LockPanel() override;

    bool isLocked() const { return m_locked; }

    // Start-up: locks the window when the value store's Security reads exactly "true".
    void beforeHostsLoaded() override;
    // Start-up: the failed-attempts log is shown.
    void startupBackupDone() override;

    // Covers the window and keeps everything beneath it from input.
    void lock();

public slots:
    // Something was brought to the front of the window: the panel goes back on top.
    void raiseIfShown();
    void retranslate();

signals:
    // The failed-attempts log is to be shown (after start-up and after an unlock).
    void showLogRequested();
    void unlocked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void button_Security_UnlockClick();
    void label_Security_ForgotPasswordClick();
    void onUnlocked();
    void onWrongPassword(bool attemptLogged);
    void coverWindow();
    void keepFocus();
    void shutOut(QWidget* widget);
    bool beneath(QObject* object) const;

    std::unique_ptr<Ui::LockPanel> ui;
    PageServices& m_services;
    QWidget* m_window;
    UnlockAttempt* m_attempt;
    bool m_locked = false;
    // The window's parts this panel disabled, given back on unlock.
    QList<QPointer<QWidget>> m_disabled;
};
