// An add-on as big as the generated hosts file: downloaded from the reference web service
// into bin/add-ons through the program's client, then turned into the editor's lines.
#include "Bench.h"
#include "TestSupport.h"
#include "online/AddOns.h"
#include "online/HttpClient.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/prctl.h>

namespace {

// Files larger than ReplyLimit::AddOn get a note instead of a row, and nothing is started.
void addOnDownload(const BenchFile& file, BenchTable& table) {
    // The client refuses an add-on above its limit, as it should.
    if (file.bytes > ReplyLimit::AddOn) {
        table.note(QStringLiteral("add-on download: not run on %1 lines, above the add-on limit")
                       .arg(file.lines));
        return;
    }
    // The service's root: add-ons/bench.txt is a copy of the generated file, beside the list.dat
    // copied from the reference service's own folder.
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("add-ons"));
    QFile::copy(file.path, root.filePath(QStringLiteral("add-ons/bench.txt")));
    QFile::copy(QStringLiteral(TARNWICK_SERVICE_ROOT "/add-ons/list.dat"),
                root.filePath(QStringLiteral("add-ons/list.dat")));
    QProcess service;
    // A failed step ends the benchmark with qFatal, which skips the terminate below.
    service.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Port 0 lets the system choose a free port. The service's first output line carries its URL,
    // which the pattern takes up to the first whitespace.
    service.start(QStringLiteral(TARNWICK_SERVICE_EXE),
                  {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                   QStringLiteral("--root"), root.path()});
    if (!service.waitForStarted(5000) || !service.waitForReadyRead(5000))
        qFatal("the reference service did not start");
    const QString url = QRegularExpression(QStringLiteral("(http://\\S+)"))
                            .match(QString::fromUtf8(service.readLine()))
                            .captured(1);

    CoreFixture s;
    // Points the client at the local service through the fixture's options.
    s.options.WriteOption(Option::ServiceUrl, url);
    HttpClient client;
    AddOns addOns(s.ctx, client);
    AddOnRecord record;
    record.fileName = QStringLiteral("bench.txt");
    record.title = QStringLiteral("Bench");
    table.record(QStringLiteral("add-on download (reference service)"), file.lines,
                 fastestMs(3, [&] {
                     // Removes the earlier download so every repeat fetches the whole file again.
                     QFile::remove(addOns.downloadedPath(record));
                     addOns.download(record);
                     // Processes events for up to 60 seconds until the client is idle, then
                     // requires the file to be present.
                     if (!QTest::qWaitFor([&] { return !client.busy(); }, 60000) ||
                         !addOns.isDownloaded(record))
                         qFatal("download failed");
                 }));
    // The editor's lines before the add-on is added: a single localhost line ending in CRLF.
    const TextLines editor = TextLines::fromBytes("127.0.0.1 localhost\r\n");
    table.record(QStringLiteral("add-on to editor lines (addToHosts)"), file.lines,
                 fastestMs(3, [&] {
                     if (!addOns.addToHosts(record, false, editor))
                         qFatal("add to hosts failed");
                 }));
    // Stops the service on the normal path, waiting up to 5 seconds for it to exit.
    service.terminate();
    service.waitForFinished(5000);
}

BenchRegistration online("online add-on", &addOnDownload);

} // namespace
