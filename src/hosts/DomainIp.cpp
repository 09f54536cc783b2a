#include "DomainIp.h"

#include "hosts/HostName.h"
#include "services/AppContext.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTimer>

namespace {
// ping sends one echo request and waits a second for it; the guard only ends a run that hangs
// (a resolver that never answers), after which the output read so far still counts.
constexpr int kGuardMilliseconds = 30000;

void reportNoPing(AppContext& ctx, ErrorKind kind) {
    const QString key = QStringLiteral("GetDomainIp");
    ctx.reportError(
        QStringLiteral("[P_GetDomainIp/%1] %2").arg(errorKindName(kind), ctx.LoadTranslation(key)),
        Priority::Result, key, StatusIcon::Warning);
}

// Runs ping once and returns its standard output; false when it could not be started or read.
bool runPing(AppContext& ctx, QByteArrayView domain, QByteArray* output, ErrorKind* errorKind) {
    // A bare name would be looked up through PATH: only an absolute path is run.
    const QString program = ctx.platform().pingProgram;
    if (!QFileInfo(program).isAbsolute()) {
        *errorKind = ErrorKind::EOSError;
        return false;
    }
    QProcess ping;
    ping.setProgram(program);
    // One echo request, numeric output, one second's wait for the reply. The domain has passed
    // the host-name check, so it cannot be read as an option.
    ping.setArguments({QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-n"),
                       QStringLiteral("-W"), QStringLiteral("1"), QString::fromLatin1(domain)});
    ping.setProcessChannelMode(QProcess::SeparateChannels);
    ping.setStandardInputFile(QProcess::nullDevice());

    QEventLoop loop;
    bool failed = false;
    QObject::connect(&ping, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&ping, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart || error == QProcess::ReadError) {
            failed = true;
            *errorKind =
                error == QProcess::FailedToStart ? ErrorKind::EOSError : ErrorKind::EInOutError;
        }
        if (ping.state() == QProcess::NotRunning)
            loop.quit();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &ping, &QProcess::kill);
    guard.start(kGuardMilliseconds);

    ping.start(QIODevice::ReadOnly);
    // The window goes on painting; clicks and keys wait until the lookup is over.
    if (ping.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (failed)
        return false;
    *output = ping.readAllStandardOutput();
    return true;
}
} // namespace

std::optional<QByteArray> canonicalAddress(QByteArrayView text) {
    if (text.indexOf(':') < 0 && text.count('.') != 3)
        return std::nullopt;
    QHostAddress address;
    // A zone ("fe80::1%eth0") cannot stand in a hosts file line.
    if (!address.setAddress(QString::fromLatin1(text)) || !address.scopeId().isEmpty())
        return std::nullopt;
    return address.toString().toLatin1();
}

QByteArray addressFromPingOutput(QByteArrayView output) {
    // Innermost parentheses: "PING h (1.2.3.4) 56(84) ..." and "PING h(h (::1)) 56 ...".
    qsizetype open = -1;
    for (qsizetype i = 0; i < output.size(); ++i) {
        if (output[i] == '(') {
            open = i;
        } else if (output[i] == ')' && open >= 0) {
            if (std::optional<QByteArray> address =
                    canonicalAddress(output.sliced(open + 1, i - open - 1)))
                return *address;
            open = -1;
        } else if (output[i] == '\n') {
            open = -1;
        }
    }
    return QByteArray();
}

std::optional<QByteArray> GetDomainIp(AppContext& ctx, QByteArrayView domain) {
    ctx.UpdateStatus(ctx.LoadTranslation(QStringLiteral("SendingPingTo")) + QLatin1Char(' ') +
                         QString::fromUtf8(domain) + QStringLiteral("..."),
                     StatusIcon::None, Priority::Minor);
    if (!isHostName(domain))
        return std::nullopt;
    QByteArray output;
    ErrorKind errorKind = ErrorKind::EOSError;
    if (!runPing(ctx, domain, &output, &errorKind)) {
        reportNoPing(ctx, errorKind);
        return std::nullopt;
    }
    QByteArray address = addressFromPingOutput(output);
    if (address.isEmpty())
        return std::nullopt;
    return address;
}
