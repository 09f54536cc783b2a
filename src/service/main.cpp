// tarnwick-service: the reference web service. Serves a folder read-only over HTTP and
// answers id.php with a fresh id for each request.
//
//   tarnwick-service --root FOLDER [--listen ADDRESS:PORT]
//
// It listens on 127.0.0.1:8080 unless told otherwise; port 0 takes a free port. The first line
// on the standard output names the address it serves ("Serving FOLDER at http://...:PORT/"),
// each request adds one line on the standard error.
#include "ServiceServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHostAddress>
#include <cstdio>

namespace {

bool parseListen(const QString& text, QHostAddress* address, quint16* port) {
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    const uint number = text.mid(colon + 1).toUInt(&ok);
    if (!ok || number > 65535 || !address->setAddress(host))
        return false;
    *port = quint16(number);
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarnwick-service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serves the Tarnwick service folder read-only, with id.php."));
    parser.addHelpOption();
    const QCommandLineOption listen(
        QStringLiteral("listen"), QStringLiteral("Address and port (default 127.0.0.1:8080)."),
        QStringLiteral("ADDRESS:PORT"), QStringLiteral("127.0.0.1:8080"));
    const QCommandLineOption root(QStringLiteral("root"), QStringLiteral("The folder to serve."),
                                  QStringLiteral("FOLDER"));
    parser.addOption(listen);
    parser.addOption(root);
    parser.process(app);

    QHostAddress address;
    quint16 port = 0;
    if (!parseListen(parser.value(listen), &address, &port)) {
        std::fprintf(stderr, "tarnwick-service: --listen wants ADDRESS:PORT, as 127.0.0.1:8080\n");
        return 2;
    }
    if (!parser.isSet(root)) {
        std::fprintf(stderr, "tarnwick-service: --root FOLDER is required\n");
        return 2;
    }
    if (!QFileInfo(parser.value(root)).isDir()) {
        std::fprintf(stderr, "tarnwick-service: %s is not a folder\n",
                     qPrintable(parser.value(root)));
        return 2;
    }
    // Stopped by a signal: it holds nothing that needs saving.
    ServiceServer server(parser.value(root));
    if (!server.listen(address, port)) {
        std::fprintf(stderr, "tarnwick-service: cannot serve %s on %s: %s\n",
                     qPrintable(parser.value(root)), qPrintable(parser.value(listen)),
                     qPrintable(server.errorString()));
        return 1;
    }
    const QString host = server.address().protocol() == QAbstractSocket::IPv6Protocol
                             ? QLatin1Char('[') + server.address().toString() + QLatin1Char(']')
                             : server.address().toString();
    std::printf("Serving %s at http://%s:%u/\n", qPrintable(parser.value(root)), qPrintable(host),
                unsigned(server.port()));
    std::fflush(stdout);
    return app.exec();
}
