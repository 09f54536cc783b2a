#pragma once

#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A small read-only HTTP/1.1 server for the service folder: GET and HEAD of its files, and
// id.php, which answers every request with a fresh random installation id. One request per
// connection; one log line per request on the standard error.
class ServiceServer : public QObject {
    Q_OBJECT
public:
    explicit ServiceServer(const QString& root, QObject* parent = nullptr);

    bool listen(const QHostAddress& address, quint16 port);
    QString errorString() const { return m_server.errorString(); }
    QHostAddress address() const { return m_server.serverAddress(); }
    quint16 port() const { return m_server.serverPort(); }

private:
    struct Response {
        int status = 200;
        QByteArray contentType;
        QByteArray body; // a generated reply
        QString file;    // or a file sent in pieces
        qint64 length = 0;
    };

    void acceptConnections();
    void readRequest(QTcpSocket* socket);
    Response respond(const QByteArray& method, const QByteArray& target) const;
    void send(QTcpSocket* socket, const QByteArray& method, Response response);
    void log(QTcpSocket* socket, const QByteArray& method, const QByteArray& target,
             const Response& response) const;

    QTcpServer m_server;
    QString m_root; // canonical
};
