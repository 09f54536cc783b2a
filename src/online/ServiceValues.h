#pragma once

#include <QString>
#include <QUrl>

// Checks on values that come from the web service, and the addresses of its files.

// A link from the service is used only when it is an absolute http or https URL with a host;
// anything else (a local file, a program, another scheme, plain text) is ignored.
bool isServiceLink(const QString& text);

// How the options and the service's replies store "no link".
inline const QString kNoLink = QStringLiteral("NoLink");

// The link when it is one, otherwise "NoLink".
QString serviceLinkOrNoLink(const QString& text);

// A name the service gives for a file the program stores (advert picture, add-on): a bare
// file name, not empty, without '\', '/' or ':', and not "." or "..".
bool isBareFileName(const QString& name);

// base + path, where base is the ServiceUrl option (a '/' is added when it lacks one) and path
// is made of pieces already percent-encoded where needed. An invalid URL when base is not a
// service link: a request to it fails.
QUrl serviceUrl(const QString& base, const QString& path);

// A file name as one piece of a URL path.
QString urlPathPiece(const QString& fileName);
