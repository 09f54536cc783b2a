#pragma once

// The places in the window's start-up sequence where a feature does its part. A feature
// implements the hooks it needs; the window creates it, registers it and calls the hooks at
// their step, in the order the features were registered. A hook reports its own failures and
// never ends start-up.
class StartupHooks {
public:
    virtual ~StartupHooks() = default;

    // Right after the options file was read, before any text is set: restore stored state
    // (the switches).
    virtual void optionsLoaded() {}
    // On the first start after installation, before the welcome panel shows (the installation
    // id).
    virtual void firstStart() {}
    // Before the hosts file is read and before any page is selected (the lock panel).
    virtual void beforeHostsLoaded() {}
    // After the backups list was filled, before the start-up backup (the installation id when
    // none is stored).
    virtual void backupsLoaded() {}
    // After the start-up backup, before the opening page is selected (the failed-attempts log).
    virtual void startupBackupDone() {}
};
