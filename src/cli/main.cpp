// tarnwick-cli: the hosts file from the command line, on the same library as the window.
#include "CliArguments.h"
#include "CliNotifier.h"
#include "CliPlatform.h"
#include "CliRun.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    // The static 64 KB buffer makes stdout fully buffered and stays valid until the buffer is
    // flushed at exit.
    static char outBuffer[1 << 16];
    std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);

    QList<QByteArray> words;
    for (int i = 1; i < argc; ++i)
        words.append(QByteArray(argv[i]));
    QString error;
    const std::optional<CliArguments> args = parseArguments(words, &error);
    // An argument error prints the reason and a hint through printError, then ends with the usage
    // exit status.
    if (!args) {
        printError(QStringLiteral("tarnwick-cli: ") + error);
        printError(QStringLiteral("Try 'tarnwick-cli --help' for more information."));
        return ExitUsage;
    }
    // Help and version are answered before any Qt application object, platform or notifier is
    // created.
    if (args->command == CliCommand::Help) {
        const QByteArray usage = usageText();
        std::fwrite(usage.constData(), 1, size_t(usage.size()), stdout);
        return ExitDone;
    }
    if (args->command == CliCommand::Version) {
        std::printf("tarnwick-cli %s\n", TARNWICK_VERSION);
        return ExitDone;
    }

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarnwick-cli"));
    CliPlatform platform;
    // Quiet wins when both quiet and verbose were given.
    CliNotifier notifier(args->quiet     ? CliNotifier::Level::Quiet
                         : args->verbose ? CliNotifier::Level::Verbose
                                         : CliNotifier::Level::Normal);
    const int status = CliRun(*args, platform, notifier).exec();
    // Writes out whatever is still in the full buffer before the status is returned.
    std::fflush(stdout);
    return status;
}
