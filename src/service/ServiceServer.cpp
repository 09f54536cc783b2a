/*
 * Serves files over HTTP, one request per connection. acceptConnections gives each socket an idle
 * timer and routes readRequest to it. readRequest gathers header bytes in the socket's "buffer"
 * property until a blank line, then sets "answered" so that later bytes are discarded. respond
 * chooses the Response, log writes one line to stderr, and send writes the head and then either
 * the generated body or the file in pieces.
 */
#include "ServiceServer.h"

#include "RequestPath.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>

namespace {

// A head larger than 16 KiB that has not yet ended is answered with 431.
constexpr qsizetype kMaxHeader = qsizetype(16) * 1024;
// The pump keeps roughly this much queued in the socket at a time.
constexpr qint64 kChunk = qint64(64) * 1024;
constexpr int kIdleMs = 10000;

// Any status not listed gets the 500 reason phrase.
QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Internal Server Error";
    }
}

// The suffix is lower-cased first, so "a.PNG" is also served as image/png.
QByteArray contentTypeOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return "image/png";
    if (suffix == QLatin1String("ini") || suffix == QLatin1String("dat") ||
        suffix == QLatin1String("txt") || suffix == QLatin1String("hosts"))
        return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

// A fresh id for each request: 16 random bytes from the system's source, in hex.
QByteArray newInstallationId() {
    // Four 32-bit words make 16 bytes, which give 32 hex characters.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}

// Sends the rest of an open file, a piece at a time as the socket drains.
void streamFile(QTcpSocket* socket, QFile* file) {
    auto pump = [socket, file] {
        // Refills while less than a chunk is queued. Each bytesWritten calls the pump again, and
        // the connection dies with the file, which is a child of the socket.
        while (socket->bytesToWrite() < kChunk && !file->atEnd()) {
            const QByteArray piece = file->read(kChunk);
            if (piece.isEmpty())
                break;
            socket->write(piece);
        }
        // disconnectFromHost closes only after the buffered data has been written.
        if (file->atEnd())
            socket->disconnectFromHost(); // after what is still buffered
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, file, pump);
    pump();
}

} // namespace

ServiceServer::ServiceServer(const QString& root, QObject* parent)
    : QObject(parent), m_root(QFileInfo(root).canonicalFilePath()) {
    connect(&m_server, &QTcpServer::newConnection, this, &ServiceServer::acceptConnections);
}

bool ServiceServer::listen(const QHostAddress& address, quint16 port) {
    if (m_root.isEmpty() || !QFileInfo(m_root).isDir()) {
        m_server.close();
        return false;
    }
    return m_server.listen(address, port);
}

void ServiceServer::acceptConnections() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // deleteLater also removes the socket's children: the idle timer and any file being sent.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // A client that sends nothing, or never reads, is dropped.
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, &QTcpSocket::abort);
        // Every write restarts the 10 s timer, so a client that stops reading stalls the writes
        // and is aborted.
        connect(socket, &QTcpSocket::bytesWritten, idle, [idle] { idle->start(kIdleMs); });
        idle->start(kIdleMs);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
    }
}

void ServiceServer::readRequest(QTcpSocket* socket) {
    // After the one request, any further bytes are read and thrown away.
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (buffer.size() > kMaxHeader) {
            socket->setProperty("answered", true);
            Response r;
            r.status = 431;
            // "GET" is passed so that the 431 body is sent, not only the head.
            send(socket, "GET", r);
            log(socket, "-", "-", r);
            return;
        }
        socket->setProperty("buffer", buffer);
        return;
    }
    socket->setProperty("answered", true);
    socket->setProperty("buffer", QVariant());
    // The request line is split on single spaces: "GET /a HTTP/1.1" gives three parts, while a
    // doubled space gives more and leads to 400.
    const QList<QByteArray> parts = buffer.left(buffer.indexOf("\r\n")).split(' ');
    const QByteArray method = parts.value(0);
    const QByteArray target = parts.value(1);
    Response response;
    if (parts.size() != 3 || !parts[2].startsWith("HTTP/1."))
        response.status = 400;
    else
        response = respond(method, target);
    log(socket, method, target, response);
    send(socket, method, std::move(response));
}

ServiceServer::Response ServiceServer::respond(const QByteArray& method,
                                               const QByteArray& target) const {
    Response r;
    if (method != "GET" && method != "HEAD") {
        r.status = 405;
        return r;
    }
    // Matched on the decoded path, so "/id.php?x" and "/./id.php" get an id too. A file named
    // id.php in the root is never served.
    if (decodedPath(target) == QStringLiteral("id.php")) {
        r.contentType = "text/plain; charset=utf-8";
        // The body is #ResponseId="<32 hex digits>"; followed by CRLF.
        r.body = "#ResponseId=\"" + newInstallationId() + "\";\r\n";
        r.length = r.body.size();
        return r;
    }
    const std::optional<QString> file = fileForTarget(m_root, target);
    if (!file) {
        r.status = 403;
        return r;
    }
    const QFileInfo info(*file);
    // Directories and unreadable files both answer 404.
    if (!info.isFile() || !info.isReadable()) {
        r.status = 404;
        return r;
    }
    r.contentType = contentTypeOf(*file);
    r.file = *file;
    r.length = info.size();
    return r;
}

void ServiceServer::send(QTcpSocket* socket, const QByteArray& method, Response response) {
    auto* file = response.file.isEmpty() ? nullptr : new QFile(response.file, socket);
    if (file && !file->open(QIODevice::ReadOnly)) {
        delete file;
        file = nullptr;
        // A file that will not open replaces the whole response with a plain 404.
        response = Response{};
        response.status = 404;
    }
    // Every non-200 response gets a one-line body, for example "404 Not Found\n" with
    // Content-Length 14.
    if (response.status != 200) {
        response.contentType = "text/plain; charset=utf-8";
        response.body = QByteArray::number(response.status) + ' ' + reason(response.status) + '\n';
        response.length = response.body.size();
    }
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(response.length) + "\r\n";
    head += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    socket->write(head);
    // HEAD gets the same Content-Length that GET would have sent, but no body.
    if (method == "HEAD") {
        socket->disconnectFromHost();
        return;
    }
    if (file) {
        streamFile(socket, file);
        return;
    }
    socket->write(response.body);
    socket->disconnectFromHost();
}

// What a client sent, made safe for one line of the log.
QByteArray printable(QByteArray text) {
    // Control bytes and DEL become '?', so a target cannot break the log line; bytes from 0x80 up
    // are kept.
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    return text.left(512);
}

void ServiceServer::log(QTcpSocket* socket, const QByteArray& method, const QByteArray& target,
                        const Response& response) const {
    const QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + ' ' +
                            socket->peerAddress().toString().toUtf8() + " \"" + printable(method) +
                            ' ' + printable(target) + "\" " + QByteArray::number(response.status) +
                            ' ' + QByteArray::number(response.status == 200 ? response.length : 0) +
                            '\n';
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}
