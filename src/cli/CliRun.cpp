/*
 * Carries out one command-line run: exec loads the installed options and language first, then
 * dispatches on the command, and each handler loads the hosts file through m_store when it needs
 * it. Changes are made on the store's lines in memory and written by save, which either writes the
 * hosts file or, with --dry-run, prints a unified diff and writes nothing. While an action runs,
 * its statuses are held in the notifier and shown afterwards, filtered by the outcome and
 * --dry-run. Each handler returns one of the CliExit values.
 */
#include "CliRun.h"

#include "HostsCheck.h"
#include "JsonText.h"
#include "UnifiedDiff.h"
#include "backups/BackupNames.h"
#include "backups/Backups.h"
#include "hosts/HostsAnalysis.h"
#include "platform/ResolverCache.h"
#include "platform/SafeFile.h"
#include "settings/KeyedLine.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cstdio>

namespace {
QString failureText(const QString& operation, const Error& error, const QString& path) {
    // Builds [operation/kind] message (path), with kind taken from error.kindName().
    return QStringLiteral("[%1/%2] %3 (%4)").arg(operation, error.kindName(), error.message, path);
}

QString nothingToChange(DomainAction action) {
    return action == DomainAction::Unblock ? QStringLiteral("not blocked, nothing to change")
                                           : QStringLiteral("not boosted, nothing to change");
}
} // namespace

CliRun::CliRun(const CliArguments& args, Platform& platform, CliNotifier& notifier)
    : m_args(args), m_platform(platform), m_notifier(notifier),
      m_ctx(platform, m_options, m_translator, notifier), m_store(m_ctx) {}

QString CliRun::optionsPath() const {
    return m_platform.binPath(QStringLiteral("options.ini"));
}

void CliRun::writeOut(QByteArrayView bytes) {
    // Raw bytes to standard output with no newline added; messages go through printError instead.
    std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout);
}

int CliRun::exec() {
    // A nonzero code from loading ends the run before any command touches the hosts file.
    if (const int failed = loadSettings())
        return failed;
    switch (m_args.command) {
    case CliCommand::Status:
        return status();
    case CliCommand::List:
        return list();
    case CliCommand::Block:
        return domainActions(DomainAction::Block);
    case CliCommand::Unblock:
        return domainActions(DomainAction::Unblock);
    case CliCommand::Boost:
        return domainActions(DomainAction::Boost);
    case CliCommand::Unboost:
        return domainActions(DomainAction::Unboost);
    case CliCommand::Redirect:
        return redirect();
    case CliCommand::Backup:
        return backup();
    case CliCommand::Backups:
        return backups();
    case CliCommand::Apply:
        return apply();
    case CliCommand::Check:
        return check();
    case CliCommand::Help:
    // Help and version are not handled here and give the usage exit code.
    case CliCommand::Version:
        break;
    }
    return ExitUsage;
}

int CliRun::loadSettings() {
    // The options of the installed program; like the window, nothing works without them.
    Error error;
    std::optional<TextLines> options = readTextFile(optionsPath(), &error);
    if (!options) {
        printError(failureText(QStringLiteral("P_LoadOptions"), error, optionsPath()));
        return ExitFailed;
    }
    m_options = Options(std::move(*options));

    const QString languages = m_platform.binPath(QStringLiteral("lng/"));
    const QString language = languages + m_ctx.ReadOption(Option::Language);
    if (std::optional<Error> e = m_translator.load(language)) {
        m_notifier.show({failureText(QStringLiteral("P_LoadLanguage"), *e, language),
                         StatusIcon::Warning, Priority::Result});
        // The English texts are the fallback; a failure to load them is not reported.
        m_translator.load(languages + QStringLiteral("English.dat"));
    }

    if (!m_args.hostsFile.isEmpty()) {
        // This run only: the options file on disk keeps its HostsPath, and backups copy the
        // file worked on.
        const QString file = QFileInfo(m_args.hostsFile).absoluteFilePath();
        m_options.WriteOption(Option::HostsPath, file);
        // If the write did not take, as the read-back shows, a HostsPath line is appended and the
        // options are rebuilt so the key exists.
        if (m_options.ReadOption(Option::HostsPath) != file) {
            TextLines lines = m_options.lines();
            lines.append(keyedLine(Option::HostsPath.name, QFile::encodeName(file)));
            m_options = Options(std::move(lines));
        }
        m_platform.standardHostsPath = file;
    }
    return ExitDone;
}

int CliRun::loadHosts() {
    if (std::optional<Error> e = m_store.LoadHostsFile()) {
        printError(failureText(QStringLiteral("P_LoadHostsFile"), *e, m_store.path()));
        return ExitFailed;
    }
    return ExitDone;
}

bool CliRun::save(const TextLines& lines) {
    const QString path = m_store.path();
    if (m_args.dryRun) {
        Error error;
        // The diff compares the bytes now on disk with the new lines, so it shows exactly what a
        // real save would change.
        const std::optional<QByteArray> before = readWholeFile(path, &error);
        if (!before) {
            printError(failureText(QStringLiteral("P_LoadHostsFile"), error, path));
            return false;
        }
        writeOut(unifiedDiff(*before, lines.toBytes(), QFile::encodeName(path)));
        return true;
    }
    if (!m_store.SaveHosts(lines))
        return false;
    // The time of the save is kept as the window keeps it, unless another file was named.
    if (m_args.hostsFile.isEmpty()) {
        if (std::optional<Error> e =
                replaceFileContents(optionsPath(), m_options.lines().toBytes()))
            m_notifier.show({failureText(QStringLiteral("P_SaveOptions"), *e, optionsPath()),
                             StatusIcon::Warning, Priority::Result});
    }
    return true;
}

int CliRun::status() {
    if (const int failed = loadHosts())
        return failed;
    DomainLists lists;
    AnalyseHosts(m_ctx, m_store.lines(), lists, false);
    if (m_args.json) {
        writeOut("{\"hostsFile\":" + jsonString(m_store.path()) +
                 ",\"lastEdit\":" + jsonString(m_ctx.ReadOption(Option::LastHostsEdit)) +
                 ",\"lines\":" + QByteArray::number(m_store.lines().size()) +
                 ",\"blocked\":" + QByteArray::number(lists.blocked.size()) +
                 ",\"boosted\":" + QByteArray::number(lists.boosted.size()) + "}\n");
    } else {
        QString text = hostsAnalysisText(m_ctx, m_store.lines().size(), lists);
        // Line breaks in the analysis text are turned into plain newlines for the terminal.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        writeOut(text.toUtf8() + '\n');
    }
    return ExitDone;
}

int CliRun::list() {
    if (const int failed = loadHosts())
        return failed;
    DomainLists lists;
    AnalyseHosts(m_ctx, m_store.lines(), lists, false);
    // The parser allows only blocked or boosted, so no other text reaches here.
    const DomainList& domains =
        m_args.operands.first() == "blocked" ? lists.blocked : lists.boosted;
    if (m_args.json) {
        writeOut("[");
        for (qsizetype i = 0; i < domains.size(); ++i)
            writeOut((i ? "," : "") + jsonString(domains.at(i)));
        writeOut("]\n");
    } else {
        for (qsizetype i = 0; i < domains.size(); ++i) {
            writeOut(domains.at(i));
            writeOut("\n");
        }
    }
    return ExitDone;
}

int CliRun::domainActions(DomainAction action) {
    if (const int failed = loadHosts())
        return failed;
    TextLines& lines = m_store.lines();
    DomainLists& lists = m_store.domains();
    // Only block and boost look at the lists (to refuse a domain already there).
    const bool listsUsed = action == DomainAction::Block || action == DomainAction::Boost;
    if (listsUsed)
        AnalyseHosts(m_ctx, lines, lists, false);
    const QByteArray address = m_args.address;
    AddressLookup lookup;
    // With --address every lookup answers that address, so boost pins the domain there without
    // resolving it.
    if (!address.isEmpty())
        lookup = [address](AppContext&, QByteArrayView) { return std::optional(address); };

    int refused = 0;
    bool changed = false;
    for (qsizetype i = 0; i < m_args.operands.size(); ++i) {
        const QByteArray& domain = m_args.operands[i];
        const QString prefix = QString::fromLocal8Bit(domain) + QStringLiteral(": ");
        const qsizetype before = lines.size();
        // Statuses of this domain are held so they can be shown or dropped once its outcome is
        // known.
        m_notifier.hold();
        const ActionOutcome outcome =
            MakeAction(m_ctx, domain, action, LinesSource::HostsList, lines, lists, lookup);
        const QList<CliNotifier::Status> statuses = m_notifier.release();
        // A domain counts as changed only when the line count moved; a Done outcome with the same
        // count is refused with a nothing-to-change message.
        if (outcome == ActionOutcome::Done && lines.size() != before) {
            changed = true;
            for (const CliNotifier::Status& s : statuses) {
                if (!m_args.dryRun || s.icon == StatusIcon::Warning || s.icon == StatusIcon::Error)
                    m_notifier.show(s);
            }
            // The lists are refreshed after each change so the next domain's duplicate check sees
            // it; after the last domain this is skipped.
            if (listsUsed && i + 1 < m_args.operands.size())
                AnalyseHosts(m_ctx, lines, lists, false);
            continue;
        }
        ++refused;
        if (outcome == ActionOutcome::Done)
            printError(prefix + nothingToChange(action));
        for (const CliNotifier::Status& s : statuses) {
            // After a refusal every status is shown with the domain prefix; after Done without a
            // change, only warnings and errors.
            if (outcome != ActionOutcome::Done || s.icon == StatusIcon::Warning ||
                s.icon == StatusIcon::Error)
                m_notifier.show(s, prefix);
        }
    }
    if (changed && !save(lines))
        return ExitFailed;
    // Example: block a b with a already blocked refuses a, adds b and saves, then returns
    // ExitRefused although the file was written.
    return refused ? ExitRefused : ExitDone;
}

int CliRun::redirect() {
    if (const int failed = loadHosts())
        return failed;
    TextLines& lines = m_store.lines();
    m_notifier.hold();
    const ActionOutcome outcome =
        CreateRedirection(m_ctx, m_args.operands[0], m_args.operands[1], lines);
    for (const CliNotifier::Status& s : m_notifier.release()) {
        // With --dry-run a successful redirection's statuses are dropped; the diff from save
        // stands for them.
        if (!m_args.dryRun || outcome != ActionOutcome::Done)
            m_notifier.show(s);
    }
    if (outcome != ActionOutcome::Done)
        return ExitRefused;
    return save(lines) ? ExitDone : ExitFailed;
}

int CliRun::backup() {
    const QString name = m_args.operands.isEmpty()
                             ? automaticBackupName(QDate::currentDate())
                             : QString::fromLocal8Bit(m_args.operands.first());
    if (!isSafeBackupName(name)) {
        printError(QStringLiteral("not a backup name: ") + name);
        return ExitRefused;
    }
    Backups store(m_ctx);
    if (m_args.dryRun) {
        // The dry run prints the file the backup would get; no name means every numbered variant
        // is taken.
        const std::optional<QString> file = store.nextFileName(name);
        if (!file) {
            printError(QStringLiteral("every number of this backup name is taken: ") + name);
            return ExitFailed;
        }
        writeOut(QFile::encodeName(store.folder() + *file) + '\n');
        return ExitDone;
    }
    // Paths before and after creation are compared to print only the file this backup made.
    QSet<QString> before;
    for (const BackupEntry& e : store.LoadBackups())
        before.insert(e.path);
    if (!store.CreateBackup(name, true))
        return ExitFailed;
    for (const BackupEntry& e : store.LoadBackups()) {
        if (!before.contains(e.path))
            writeOut(QFile::encodeName(e.path) + '\n');
    }
    return ExitDone;
}

int CliRun::backups() {
    const QList<BackupEntry> entries = Backups(m_ctx).LoadBackups();
    if (m_args.json) {
        writeOut("[");
        for (qsizetype i = 0; i < entries.size(); ++i)
            writeOut((i ? ",{\"name\":" : "{\"name\":") + jsonString(entries[i].name) +
                     ",\"file\":" + jsonString(entries[i].path) + "}");
        writeOut("]\n");
    } else {
        for (const BackupEntry& e : entries)
            writeOut(e.name.toLocal8Bit() + '\n');
    }
    return ExitDone;
}

int CliRun::apply() {
    if (const int failed = loadHosts())
        return failed;
    // A copy, not a reference, so after ApplyBackup it can be compared with the loaded lines.
    TextLines lines = m_store.lines();
    const QString name = QString::fromLocal8Bit(m_args.operands.first());
    m_notifier.hold();
    // The entry has an empty path; only the name given on the command line identifies it.
    const bool applied = Backups(m_ctx).ApplyBackup({name, QString()}, lines);
    const QList<CliNotifier::Status> statuses = m_notifier.release();
    for (const CliNotifier::Status& s : statuses) {
        if (!applied || !m_args.dryRun)
            m_notifier.show(s);
    }
    if (!applied)
        return ExitFailed;
    // Equal lines mean the hosts file already holds this backup, which counts as refused rather
    // than done.
    if (lines == m_store.lines()) {
        printError(name + QStringLiteral(": the hosts file holds this backup, nothing to change"));
        return ExitRefused;
    }
    return save(lines) ? ExitDone : ExitFailed;
}

int CliRun::check() {
    if (const int failed = loadHosts())
        return failed;
    const QList<HostsProblem> problems = checkHostsLines(m_store.lines());
    if (m_args.json) {
        writeOut("[");
        for (qsizetype i = 0; i < problems.size(); ++i)
            writeOut((i ? ",{\"line\":" : "{\"line\":") + QByteArray::number(problems[i].line) +
                     ",\"text\":" + jsonString(QByteArrayView(problems[i].text)) +
                     ",\"reason\":" + jsonString(problems[i].reason) + "}");
        writeOut("]\n");
    } else {
        const QByteArray path = QFile::encodeName(m_store.path());
        for (const HostsProblem& p : problems)
            writeOut(path + ':' + QByteArray::number(p.line) + ": " + p.reason.toUtf8() + ": " +
                     p.text + '\n');
    }
    // Any problem found gives ExitRefused, so scripts can test the file by the exit status.
    return problems.isEmpty() ? ExitDone : ExitRefused;
}
