/*
 * Serves scripted HTTP replies on loopback for tests. The constructor listens on a free port and
 * gathers each connection's bytes until the blank line that ends the request head. answer then
 * takes the request path, records it, calls onRequest, looks up that path's Reply and writes it in
 * the way its Mode says. The static factories build the Reply values that set stores.
 */
#include "ScriptedHttpServer.h"

#include <QTcpSocket>

ScriptedHttpServer::ScriptedHttpServer() {
    // Port 0 lets the system choose a free port, which port() then reports.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("cannot listen on 127.0.0.1");
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            // Parented to the server, so each socket is deleted with it.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                // A head may arrive over several reads, so the bytes gathered so far are kept on
                // the socket as a property.
                QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
                socket->setProperty("buffer", buffer);
                // The answered flag allows one reply per connection, even when more bytes follow
                // the head.
                if (!socket->property("answered").toBool() && buffer.contains("\r\n\r\n")) {
                    socket->setProperty("answered", true);
                    answer(socket, buffer.left(buffer.indexOf("\r\n\r\n")));
                }
            });
        }
    });
}

ScriptedHttpServer::Reply ScriptedHttpServer::ok(const QByteArray& body, Mode mode) {
    Reply r;
    r.body = body;
    r.mode = mode;
    return r;
}

ScriptedHttpServer::Reply ScriptedHttpServer::status(int code) {
    Reply r;
    r.status = code;
    r.body = "error page\n";
    return r;
}

ScriptedHttpServer::Reply ScriptedHttpServer::redirect(const QByteArray& location) {
    Reply r;
    r.status = 302;
    r.headers.append("Location: " + location);
    return r;
}

QUrl ScriptedHttpServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(port()).arg(path));
}

void ScriptedHttpServer::answer(QTcpSocket* socket, const QByteArray& head) {
    // The path is the second word of the request line: "GET /a.txt HTTP/1.1" gives "/a.txt".
    // url("a.txt") requests that path, so the script key needs the leading slash.
    const QByteArray path = head.left(head.indexOf("\r\n")).split(' ').value(1);
    requests.append({path, head});
    if (onRequest)
        onRequest(path);
    const Reply reply = m_replies.value(path, status(404));
    if (reply.mode == Mode::StallBeforeHead)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n";
    for (const QByteArray& h : reply.headers)
        out += h + "\r\n";
    if (reply.mode != Mode::NoLength) {
        // A test can announce more bytes than it sends, for example a 10-byte body with
        // announcedLength 20.
        const qint64 length =
            reply.announcedLength >= 0 ? reply.announcedLength : reply.body.size();
        out += "Content-Length: " + QByteArray::number(length) + "\r\n";
    }
    out += "Connection: close\r\n\r\n";
    switch (reply.mode) {
    case Mode::Whole:
    case Mode::NoLength:
        socket->write(out + reply.body);
        socket->disconnectFromHost();
        break;
    case Mode::CutHalfway:
        // An 11-byte body sends 5 bytes, because of integer division, while Content-Length still
        // says 11.
        socket->write(out + reply.body.left(reply.body.size() / 2));
        socket->disconnectFromHost();
        break;
    case Mode::StallAfterHead:
        // The connection stays open after the head and at most 16 body bytes.
        socket->write(out + reply.body.left(16));
        break;
    case Mode::StallBeforeHead:
        break;
    }
}
