/*
 * Turns the program's argument list into a CliArguments value. Each argument is either an option,
 * handled on the spot, or a word; words collect in order, the first names a command looked up in
 * kCommands and the rest become its operands, checked against that entry's operand range. Checks
 * that need both the command and the options run after the whole list is read, so options may
 * stand anywhere. usageText holds the help describing the same commands and options.
 */
#include "CliArguments.h"

#include <QFile>
#include <QHostAddress>

namespace {
struct CommandEntry {
    const char* name;
    CliCommand command;
    int minOperands;
    int maxOperands; // -1: any number
};

// Command words are matched exactly and case-sensitively; version has no word and is reached only
// through --version.
constexpr CommandEntry kCommands[] = {
    {"status", CliCommand::Status, 0, 0},     {"list", CliCommand::List, 1, 1},
    {"block", CliCommand::Block, 1, -1},      {"unblock", CliCommand::Unblock, 1, -1},
    {"boost", CliCommand::Boost, 1, 1},       {"unboost", CliCommand::Unboost, 1, 1},
    {"redirect", CliCommand::Redirect, 2, 2}, {"backup", CliCommand::Backup, 0, 1},
    {"backups", CliCommand::Backups, 0, 0},   {"apply", CliCommand::Apply, 1, 1},
    {"check", CliCommand::Check, 0, 0},       {"help", CliCommand::Help, 0, 0},
};

bool isAddress(const QByteArray& text) {
    if (text.indexOf(':') < 0 && text.count('.') != 3)
        return false;
    QHostAddress address;
    return address.setAddress(QString::fromLatin1(text));
}

// Decodes raw argument bytes in the local 8-bit encoding for use in error messages.
QString name(const QByteArray& bytes) {
    return QString::fromLocal8Bit(bytes);
}
} // namespace

QByteArray usageText() {
    return "Usage: tarnwick-cli [OPTION]... COMMAND [ARGUMENT]...\n"
           "Change and inspect the hosts file with the records, checks, backups and options\n"
           "of the Tarnwick window.\n"
           "\n"
           "Commands:\n"
           "  status                  path, last edit, lines, blocked and boosted domains\n"
           "  list blocked|boosted    the blocked or boosted domains, one a line\n"
           "  block DOMAIN...         send each domain to 127.0.0.1 and ::1\n"
           "  unblock DOMAIN...       remove the block records of each domain\n"
           "  boost DOMAIN            pin DOMAIN to the address it resolves to now\n"
           "                          (or to ADDR with --address ADDR)\n"
           "  unboost DOMAIN          remove the boost record of DOMAIN\n"
           "  redirect DOMAIN TARGET  make DOMAIN resolve to TARGET's current address\n"
           "  backup [NAME]           copy the hosts file into the backups folder\n"
           "  backups                 list the backups\n"
           "  apply NAME              replace the hosts file with the backup NAME\n"
           "  check                   list the lines that are not valid hosts entries\n"
           "\n"
           "Options:\n"
           "  --hosts FILE     work on FILE instead of the HostsPath option\n"
           "  --dry-run        print the unified diff of a change and write nothing\n"
           "  --json           JSON output for status, list, backups and check\n"
           "  --address ADDR   the address a boost pins the domain to\n"
           "  -q, --quiet      report only warnings and errors\n"
           "  -v, --verbose    report progress as well\n"
           "  -h, --help       show this text\n"
           "      --version    show the version\n"
           "\n"
           "Messages go to standard error, data to standard output. Exit status: 0 done,\n"
           "1 refused or nothing to change, 2 usage error, 3 reading or writing failed\n"
           "(the file is left as it was).\n";
}

std::optional<CliArguments> parseArguments(const QList<QByteArray>& argv, QString* error) {
    CliArguments args;
    QList<QByteArray> words;
    bool optionsEnded = false;
    // error is written without a null check, so callers must pass a valid pointer; the lambda's
    // nullopt converts to an empty result.
    auto fail = [error](const QString& text) {
        *error = text;
        return std::nullopt;
    };
    for (qsizetype i = 0; i < argv.size(); ++i) {
        const QByteArray& a = argv[i];
        // A lone dash, anything not starting with a dash, and everything after -- is a word.
        if (optionsEnded || !a.startsWith('-') || a == "-") {
            words.append(a);
            continue;
        }
        QByteArray option = a;
        QByteArray value;
        bool hasValue = false;
        // Only long options split at '=': --hosts=/tmp/h gives option --hosts and value /tmp/h,
        // while -q=1 stays whole and is reported as unknown.
        if (const qsizetype eq = a.indexOf('='); a.startsWith("--") && eq > 0) {
            option = a.left(eq);
            value = a.mid(eq + 1);
            hasValue = true;
        }
        // Uses the inline value if there was one, otherwise consumes the next argument whatever it
        // looks like: --hosts --json takes --json as the file name.
        auto takeValue = [&]() -> bool {
            if (hasValue)
                return true;
            if (i + 1 >= argv.size())
                return false;
            value = argv[++i];
            return true;
        };
        if (option == "--") {
            optionsEnded = true;
        } else if (option == "--hosts") {
            if (!takeValue() || value.isEmpty())
                return fail(QStringLiteral("--hosts needs a file"));
            args.hostsFile = QFile::decodeName(value);
        } else if (option == "--address") {
            if (!takeValue())
                return fail(QStringLiteral("--address needs an address"));
            if (!isAddress(value))
                return fail(QStringLiteral("not an IP address: ") + name(value));
            args.address = value;
        } else if (option == "--dry-run" && !hasValue) {
            args.dryRun = true;
        } else if (option == "--json" && !hasValue) {
            args.json = true;
        } else if ((option == "-q" || option == "--quiet") && !hasValue) {
            args.quiet = true;
        } else if ((option == "-v" || option == "--verbose") && !hasValue) {
            args.verbose = true;
        } else if ((option == "-h" || option == "--help") && !hasValue) {
            // Help and version return at once, so later arguments, even invalid ones, are never
            // checked.
            args.command = CliCommand::Help;
            return args;
        } else if (option == "--version" && !hasValue) {
            args.command = CliCommand::Version;
            return args;
        } else {
            // Combined short flags such as -qv are not split and end here.
            return fail(QStringLiteral("unknown option: ") + name(a));
        }
    }
    if (words.isEmpty())
        return fail(QStringLiteral("no command given"));
    const CommandEntry* entry = nullptr;
    for (const CommandEntry& c : kCommands) {
        if (words.first() == c.name)
            entry = &c;
    }
    if (!entry)
        return fail(QStringLiteral("unknown command: ") + name(words.first()));
    args.command = entry->command;
    args.operands = words.mid(1);
    const qsizetype count = args.operands.size();
    // maxOperands -1 drops the upper bound: block takes one domain or more, while redirect with a
    // single operand fails because it needs two.
    if (count < entry->minOperands || (entry->maxOperands >= 0 && count > entry->maxOperands))
        return fail(QStringLiteral("wrong number of arguments for ") + QLatin1String(entry->name));
    // first() is safe here because list requires exactly one operand.
    if (args.command == CliCommand::List && args.operands.first() != "blocked" &&
        args.operands.first() != "boosted")
        return fail(QStringLiteral("list takes blocked or boosted"));
    // Checked only now, so --address may come before or after boost on the command line.
    if (!args.address.isEmpty() && args.command != CliCommand::Boost)
        return fail(QStringLiteral("--address goes with boost only"));
    if (args.quiet && args.verbose)
        return fail(QStringLiteral("--quiet and --verbose exclude each other"));
    return args;
}
