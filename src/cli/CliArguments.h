#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

enum class CliCommand {
    Status,
    List,
    Block,
    Unblock,
    Boost,
    Unboost,
    Redirect,
    Backup,
    Backups,
    Apply,
    Check,
    Help,
    Version,
};

// The command line, read. Operands stay bytes: domains pass through unchanged.
struct CliArguments {
    CliCommand command = CliCommand::Help;
    QList<QByteArray> operands;
    QString hostsFile;  // --hosts; empty: the option HostsPath
    QByteArray address; // boost --address
    bool dryRun = false;
    bool json = false;
    bool quiet = false;
    bool verbose = false;
};

// Reads argv (without the program name). Options may stand before or after the command;
// "--" ends them. On a usage error returns nothing and sets error.
std::optional<CliArguments> parseArguments(const QList<QByteArray>& argv, QString* error);

// The --help text (80 columns).
QByteArray usageText();
