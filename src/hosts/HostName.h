#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// 1 to 253 characters; dot-separated labels of 1 to 63 ASCII letters, digits and hyphens,
// neither starting nor ending with a hyphen.
bool isHostName(QByteArrayView domain);

// The form of a typed name (UTF-8) that may stand in the hosts file, or nothing when it is no
// host name by the rules above. An ASCII name is kept as typed (no case folding); an
// internationalised one is given in its ASCII form (IDNA: "bücher.de" is "xn--bcher-kva.de"),
// which is what a browser asks the resolver for. Control characters (CR, LF, NUL, ...) and
// text that is not UTF-8 are refused.
std::optional<QByteArray> hostNameForFile(QByteArrayView typed);
