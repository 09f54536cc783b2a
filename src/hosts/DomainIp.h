#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

class AppContext;

// The address domain resolves to now, in the canonical text of the parsed address (IPv4
// dotted or IPv6), found with one run of the system's ping (Platform::pingProgram, an
// absolute path, no shell, the domain one argument of its own); nothing when no address was
// found. Shows SendingPingTo first. A domain that is not a host name starts no process.
// A ping that cannot be started or read is reported as a warning ("[P_GetDomainIp/...]").
// The window keeps painting while the command runs; user input waits until it is done.
std::optional<QByteArray> GetDomainIp(AppContext& ctx, QByteArrayView domain);

// The canonical text of an IP address (QHostAddress), or nothing when text is none. Only the
// dotted IPv4 form or an IPv6 form without a zone counts: "84", "1.2" or "fe80::1%eth0" are
// no addresses (a zone cannot stand in a hosts file line).
std::optional<QByteArray> canonicalAddress(QByteArrayView text);

// The resolved address in ping's output: the first innermost parenthesised text that is an
// IP address ("PING h (1.2.3.4) ...", "PING h(h (::1)) ..."), as canonicalAddress gives it;
// empty when there is none.
QByteArray addressFromPingOutput(QByteArrayView output);
