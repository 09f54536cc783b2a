#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>
#include <functional>

class QTcpSocket;

// An HTTP server on 127.0.0.1 whose replies the test scripts, one per path. A path without a
// script answers 404. It runs on the test's own event loop.
class ScriptedHttpServer : public QObject {
public:
    enum class Mode {
        Whole,           // head and whole body, then close
        NoLength,        // no Content-Length: the body ends when the connection closes
        CutHalfway,      // announces the whole body, sends half of it, then closes
        StallAfterHead,  // head and the first bytes of the body, then nothing
        StallBeforeHead, // reads the request and answers nothing
    };
    struct Reply {
        int status = 200;
        QByteArray body;
        QList<QByteArray> headers; // extra "Name: value" lines
        Mode mode = Mode::Whole;
        qint64 announcedLength = -1; // -1: the body's size
    };
    struct Request {
        QByteArray path;
        QByteArray head; // request line and headers
    };

    ScriptedHttpServer();

    static Reply ok(const QByteArray& body, Mode mode = Mode::Whole);
    static Reply status(int code);
    static Reply redirect(const QByteArray& location);

    void set(const QByteArray& path, const Reply& reply) { m_replies.insert(path, reply); }
    QUrl url(const QString& path = QString()) const;
    quint16 port() const { return m_server.serverPort(); }

    QList<Request> requests;
    // Called as each request arrives, before it is answered.
    std::function<void(const QByteArray& path)> onRequest;

private:
    void answer(QTcpSocket* socket, const QByteArray& head);

    QTcpServer m_server;
    QHash<QByteArray, Reply> m_replies;
};
