#pragma once

#include "CliArguments.h"
#include "CliNotifier.h"
#include "hosts/DomainActions.h"
#include "hosts/HostsStore.h"
#include "i18n/Translator.h"
#include "services/AppContext.h"
#include "settings/Options.h"

class Platform;

// The exit status of the command line.
enum CliExit : int { ExitDone = 0, ExitRefused = 1, ExitUsage = 2, ExitFailed = 3 };

// One run of the command line on the program's own options, texts, hosts store and backups.
class CliRun {
public:
    CliRun(const CliArguments& args, Platform& platform, CliNotifier& notifier);
    int exec();

private:
    int loadSettings();
    int loadHosts();
    // Writes lines to the hosts file (or, with --dry-run, prints the diff instead).
    bool save(const TextLines& lines);

    int status();
    int list();
    int domainActions(DomainAction action);
    int redirect();
    int backup();
    int backups();
    int apply();
    int check();

    QString optionsPath() const;
    void writeOut(QByteArrayView bytes);

    const CliArguments& m_args;
    Platform& m_platform;
    CliNotifier& m_notifier;
    Options m_options;
    Translator m_translator;
    AppContext m_ctx;
    HostsStore m_store;
};
