#include "DomainIp.h"

#include "services/AppContext.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QProcess>
#include <QTimer>

namespace {
// ping sends one echo request and waits a second for it; the guard only ends a run that hangs
// (a resolver that never answers), after which the output read so far still counts.
constexpr int kGuardMilliseconds = 30000;

bool isLabelChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

bool isIpAddress(QByteArrayView text) {
    // Only the dotted IPv4 form or an IPv6 form: "(84)" in "56(84) bytes" is no address.
    if (text.indexOf(':') < 0 && text.count('.') != 3)
        return false;
    QByteArrayView plain = text;
    if (const qsizetype zone = text.indexOf('%'); zone > 0)
        plain = text.first(zone); // fe80::1%eth0
    QHostAddress address;
    return address.setAddress(QString::fromLatin1(plain));
}

void reportNoPing(AppContext& ctx, const QString& kind) {
    const QString text = ctx.LoadTranslation(QStringLiteral("GetDomainIp"));
    ctx.UpdateStatus(QStringLiteral("[P_GetDomainIp/") + kind + QStringLiteral("] ") + text,
                     StatusIcon::Warning, Priority::Result);
    if (ctx.optionIsTrue(Option::ShowHelp))
        ctx.OpenMessage(text, ctx.helpLink());
}

// Runs ping once and returns its standard output; false when it could not be started or read.
bool runPing(AppContext& ctx, QByteArrayView domain, QByteArray* output, QString* errorKind) {
    QProcess ping;
    ping.setProgram(ctx.platform().pingProgram);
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
            *errorKind = error == QProcess::FailedToStart ? QStringLiteral("EOSError")
                                                          : QStringLiteral("EInOutError");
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

bool isHostName(QByteArrayView domain) {
    if (domain.isEmpty() || domain.size() > 253)
        return false;
    qsizetype labelStart = 0;
    for (qsizetype i = 0; i <= domain.size(); ++i) {
        if (i < domain.size() && domain[i] != '.') {
            if (!isLabelChar(domain[i]))
                return false;
            continue;
        }
        const qsizetype length = i - labelStart;
        if (length < 1 || length > 63 || domain[labelStart] == '-' || domain[i - 1] == '-')
            return false;
        labelStart = i + 1;
    }
    return true;
}

QByteArray addressFromPingOutput(QByteArrayView output) {
    // Innermost parentheses: "PING h (1.2.3.4) 56(84) ..." and "PING h(h (::1)) 56 ...".
    qsizetype open = -1;
    for (qsizetype i = 0; i < output.size(); ++i) {
        if (output[i] == '(') {
            open = i;
        } else if (output[i] == ')' && open >= 0) {
            const QByteArrayView inside = output.sliced(open + 1, i - open - 1);
            if (isIpAddress(inside))
                return inside.toByteArray();
            open = -1;
        } else if (output[i] == '\n') {
            open = -1;
        }
    }
    return QByteArray();
}

QByteArray GetDomainIp(AppContext& ctx, QByteArrayView domain) {
    ctx.UpdateStatus(ctx.LoadTranslation(QStringLiteral("SendingPingTo")) + QLatin1Char(' ') +
                         QString::fromUtf8(domain) + QStringLiteral("..."),
                     StatusIcon::None, Priority::Minor);
    QByteArray address;
    if (isHostName(domain)) {
        QByteArray output;
        QString errorKind;
        if (!runPing(ctx, domain, &output, &errorKind)) {
            reportNoPing(ctx, errorKind);
            return kNoPing.toByteArray();
        }
        address = addressFromPingOutput(output);
    }
    return address.isEmpty() ? kNoPing.toByteArray() : address;
}
