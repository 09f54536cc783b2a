#pragma once

#include <QByteArray>
#include <QByteArrayView>

class AppContext;

// The token GetDomainIp returns when no address was found. Never shown to the user.
inline constexpr QByteArrayView kNoPing = "NoPing";

// The address domain resolves to now (IPv4 dotted or IPv6 text), found with one run of the
// system's ping (Platform::pingProgram, no shell, the domain one argument of its own), or
// "NoPing". Shows SendingPingTo first. A domain that is not a host name starts no process.
// A ping that cannot be started is reported as a warning ("[P_GetDomainIp/...]").
// The window keeps painting while the command runs; user input waits until it is done.
QByteArray GetDomainIp(AppContext& ctx, QByteArrayView domain);

// 1 to 253 characters; dot-separated labels of 1 to 63 ASCII letters, digits and hyphens,
// neither starting nor ending with a hyphen.
bool isHostName(QByteArrayView domain);

// The resolved address in ping's output: the first innermost parenthesised text that is an
// IP address ("PING h (1.2.3.4) ...", "PING h(h (::1)) ..."); empty when there is none.
QByteArray addressFromPingOutput(QByteArrayView output);
